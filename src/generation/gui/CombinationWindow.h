#pragma once
// The combination window: the user types the characters to combine. OK keeps
// them in the archive and starts the run; more than 50 are refused.

#include <QDialog>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace corvane {

class CombinationWindow : public QDialog {
    Q_OBJECT
public:
    // `directory`: the program data directory holding the archive.
    CombinationWindow(std::string directory, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    // OK with at most 50 characters: the run starts now, just before the window closes.
    void runRequested(const std::vector<std::string>& comboChars);

private:
    void confirm();

    std::string m_directory;
    QPlainTextEdit* m_editor = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace corvane
