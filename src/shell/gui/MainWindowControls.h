#pragma once
// The controls of the main window, placed at their design positions. Other
// parts of the program reach them through MainWindow::controls().

#include <QLabel>
#include <array>

#include "gui/Pictures.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;
class QTimer;

namespace corvane {

// Design positions, in pixels of the central area (below the menu bar and the
// toolbar, above the status bar) at its design size.
namespace mainWindowLayout {
inline constexpr int DesignWidth = 754;
inline constexpr int DesignHeight = 488;
inline constexpr int FixedCharacterRowTop = 80;
// By name-length item ("二字", "三字", "四字"): the left of the length drop-down and of the hint.
inline constexpr std::array<int, 3> NameLengthLeft = {207, 253, 304};
inline constexpr std::array<int, 3> FixedCharacterHintLeft = {272, 318, 369};
inline constexpr int ProgressBarLeft = 7;
inline constexpr int ProgressBarTop = 441;
}  // namespace mainWindowLayout

// A label that reports left clicks (the five-element picture, the window-state hot spot).
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

struct MainWindowControls {
    // Owner row ("公司老板").
    QLineEdit* ownerSurname = nullptr;    // after "姓"
    QLineEdit* ownerGivenName = nullptr;  // after "名"
    QComboBox* sex = nullptr;             // "男", "女"
    QComboBox* birthYear = nullptr;       // 1949 ... 2030
    QComboBox* birthMonth = nullptr;      // 1 ... 12
    QComboBox* birthDay = nullptr;        // 1 ... 31
    QComboBox* birthHour = nullptr;       // 0 ... 23, "未知"
    ClickableLabel* fiveElementPicture = nullptr;

    // The name inputs: the seven text inputs are these boxes.
    QLineEdit* regionPrefix = nullptr;                // "地区前缀"
    std::array<QLineEdit*, 5> fixedCharacters{};      // "字词限定"; box 5 is never shown
    QComboBox* nameLength = nullptr;                  // "二字", "三字", "四字"
    QLineEdit* industrySuffix = nullptr;              // "行业后缀"
    QLabel* regionHint = nullptr;
    QLabel* fixedCharacterHint = nullptr;
    QLabel* industryHint = nullptr;

    QLabel* topRightPicture = nullptr;
    ClickableLabel* windowStateHotSpot = nullptr;  // transparent, over the picture

    QTableView* resultList = nullptr;  // no model until the result list attaches one
    QProgressBar* progressBar = nullptr;  // 0 ... 100, hidden between runs
    QStatusBar* statusBar = nullptr;
    QLabel* statusPane = nullptr;  // pane 1 of the status bar

    QRadioButton* autoOneMode = nullptr;      // "自动模式1", checked at start
    QRadioButton* autoTwoMode = nullptr;      // "自动模式2"
    QRadioButton* combinationMode = nullptr;  // "组合模式"
    QRadioButton* classicsMode = nullptr;     // "典故取名"
    QPushButton* filterButton = nullptr;      // "从结果里筛选", hidden at start
    QPushButton* attributesButton = nullptr;  // "查看各名称属性", hidden at start; covers the help button
    QPushButton* helpButton = nullptr;        // "使用帮助"
    QPushButton* generateButton = nullptr;    // "生成"

    QTimer* endTimer = nullptr;  // "结束时钟": off; when it fires the program ends

    QFrame* ownerRowLine = nullptr;
    QFrame* leftEdgeLine = nullptr;
    QFrame* rightEdgeLine = nullptr;
};

// Builds the central area and the status bar of `window` with every control at
// its design position; the central area gets the design size.
MainWindowControls buildMainWindowControls(QMainWindow& window);

}  // namespace corvane
