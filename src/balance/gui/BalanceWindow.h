#pragma once
// The window "公司五行平衡取名法": the owner's name and birth date in, the element
// balance report out. Its six inputs are the program's shared owner inputs:
// an edit here shows at once in the main window's owner row and the other way
// round; closing the window writes them to the settings file.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvane {

class OwnerInputState;

class BalanceWindow : public QWidget {
    Q_OBJECT
public:
    explicit BalanceWindow(OwnerInputState& owner, QWidget* parent = nullptr);

    // "测算": rebuilds the whole report from the boxes.
    void buildReport();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillLists();
    // Shows the shared inputs; a value this window's lists lack shows the list's default.
    void showInputs();
    void takeEdit();

    QLineEdit* m_surname = nullptr;
    QLineEdit* m_givenName = nullptr;
    QComboBox* m_year = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_day = nullptr;
    QComboBox* m_hour = nullptr;
    QPushButton* m_measure = nullptr;
    QPlainTextEdit* m_report = nullptr;
    OwnerInputState& m_owner;
    bool m_showing = false;
};

// Opens the window, or brings the open one to the front; it deletes itself on close.
BalanceWindow* openBalanceWindow(OwnerInputState& owner, QWidget* parent = nullptr);

}  // namespace corvane
