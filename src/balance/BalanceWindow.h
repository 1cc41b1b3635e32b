#pragma once
// The window "公司五行平衡取名法": the owner's name and birth date in, the element
// balance report out. It keeps its six inputs in the settings file.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvane {

class BalanceWindow : public QWidget {
    Q_OBJECT
public:
    explicit BalanceWindow(QWidget* parent = nullptr);

    // "测算": rebuilds the whole report from the boxes.
    void buildReport();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillLists();
    void restoreInputs();
    void saveInputs();

    QLineEdit* m_surname = nullptr;
    QLineEdit* m_givenName = nullptr;
    QComboBox* m_year = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_day = nullptr;
    QComboBox* m_hour = nullptr;
    QPushButton* m_measure = nullptr;
    QPlainTextEdit* m_report = nullptr;
};

// Opens the window, or brings the open one to the front; it deletes itself on close.
BalanceWindow* openBalanceWindow(QWidget* parent = nullptr);

}  // namespace corvane
