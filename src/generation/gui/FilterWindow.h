#pragma once
// The window "设置筛选条件": conditions on the bodies of a finished result list,
// on four pages. "确定" tests every body against the page that shows and hands
// the survivors on; "取消" changes nothing. Nothing is remembered between openings.

#include <QDialog>
#include <array>
#include <string>

#include "generation/FilterConditions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace corvane {

// What the main window decides about the controls at opening.
struct FilterAvailability {
    int nameLengthItem = 0;                  // 0 "二字", 1 "三字", 2 "四字"
    std::array<bool, 4> fixedPositions{};    // the fixed-character box of the position holds text
};

class FilterWindow : public QDialog {
    Q_OBJECT
public:
    // `resultBodies`: the list's bodies, each followed by CR LF.
    FilterWindow(const FilterAvailability& availability, std::string resultBodies, QWidget* parent = nullptr);

    FilterSettings readFilterSettings() const;

    QTabWidget* pages() const { return m_pages; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    // "确定": the bodies that passed, each followed by CR LF (GBK), just before the window closes.
    void filtered(const std::string& filteredBodies);

private:
    struct ElementRow {
        QCheckBox* master = nullptr;
        std::array<QCheckBox*, 5> elements{};
    };
    struct RangeRow {
        QCheckBox* master = nullptr;
        QComboBox* from = nullptr;
        QComboBox* to = nullptr;
    };
    struct PinyinRow {
        QCheckBox* master = nullptr;
        QLineEdit* text = nullptr;
        QLabel* hint = nullptr;
    };

    QWidget* buildElementsPage();
    QWidget* buildStrokesPage();
    QWidget* buildPinyinPage();
    QWidget* buildTextPage();
    void applyAvailability(const FilterAvailability& availability);
    // A ticked stroke row with a box that holds no number, on the page that shows:
    // says which box and puts the focus there (true), or finds none (false).
    bool refuseWrongStrokeBox();
    void confirm();

    std::string m_resultBodies;
    QTabWidget* m_pages = nullptr;
    std::array<ElementRow, 6> m_elementRows;  // positions 1-4, required, excluded
    QRadioButton* m_simplified = nullptr;
    QRadioButton* m_kangxi = nullptr;
    std::array<RangeRow, 5> m_rangeRows;  // positions 1-4, total
    std::array<PinyinRow, 5> m_pinyinRows;  // positions 1-4, contains
    QLineEdit* m_requiredText = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace corvane
