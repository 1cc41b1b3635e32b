/*
 * Creates every main-window control at fixed design coordinates and returns pointers to them in a
 * MainWindowControls. ControlFactory holds the central area, parents each widget to it and sets
 * its geometry; the build functions use it to lay out the owner row, the name rows and the bottom
 * row. The frame lines, the top-right picture, the result list, the status pane and the end timer
 * are placed between and after those rows. Ownership rests with the Qt parents, so the returned
 * struct only points at widgets. ClickableLabel turns a left press into a clicked signal, for the
 * five-element picture and the window-state hot spot.
 */
#include "shell/gui/MainWindowControls.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

namespace corvane {

// The pointing-hand cursor shows the label can be clicked.
ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    // Only the left button is taken and accepted; other buttons go to QLabel.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::mousePressEvent(event);
}

namespace {

// Every caption, hint, edit and drop-down is 24 px high.
constexpr int kRowHeight = 24;
constexpr int kOwnerRowTop = 8;
constexpr int kRegionRowTop = 48;
constexpr int kIndustryRowTop = 112;
constexpr int kCaptionLeft = 8;
constexpr int kCaptionWidth = 94;
constexpr int kInputLeft = 110;
constexpr int kFixedCharacterWidth = 42;
// Box i starts at kInputLeft + 48i, with 6 px between boxes of width 42: for example, box 3 starts
// at 254.
constexpr int kFixedCharacterStride = 48;
constexpr int kBottomRowTop = 455;
constexpr int kButtonHeight = 27;

class ControlFactory {
public:
    explicit ControlFactory(QWidget* area) : m_area(area) {}

    QWidget* area() const { return m_area; }

    template <typename Widget>
    Widget* place(Widget* widget, int left, int top, int width, int height)
    {
        widget->setGeometry(left, top, width, height);
        return widget;
    }

    QLabel* caption(const QString& text, int left, int top, int width)
    {
        auto* label = place(new QLabel(text, m_area), left, top, width, kRowHeight);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }

    // The framed caption at the start of an input row.
    QLabel* rowCaption(const QString& text, int top)
    {
        QLabel* label = caption(text, kCaptionLeft, top, kCaptionWidth);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return label;
    }

    // A grey 9-point label whose text is set later.
    QLabel* hint(int left, int top, int width)
    {
        auto* label = place(new QLabel(m_area), left, top, width, kRowHeight);
        QFont font = label->font();
        font.setPointSize(9);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0x60, 0x60, 0x60));
        label->setPalette(palette);
        return label;
    }

    QLineEdit* edit(int left, int top, int width) { return place(new QLineEdit(m_area), left, top, width, kRowHeight); }

    QComboBox* dropDown(const QStringList& items, int left, int top, int width)
    {
        auto* box = place(new QComboBox(m_area), left, top, width, kRowHeight);
        box->addItems(items);
        // Shows up to 20 items at once.
        box->setMaxVisibleItems(20);
        return box;
    }

    QFrame* line(QFrame::Shape shape, int left, int top, int width, int height)
    {
        auto* frame = place(new QFrame(m_area), left, top, width, height);
        frame->setFrameStyle(shape | QFrame::Sunken);
        return frame;
    }

    // Every button and mode sits on the bottom row, 27 px high.
    QPushButton* button(const QString& text, int left, int width)
    {
        return place(new QPushButton(text, m_area), left, kBottomRowTop, width, kButtonHeight);
    }

    QRadioButton* mode(const QString& text, int left, int width)
    {
        return place(new QRadioButton(text, m_area), left, kBottomRowTop, width, kButtonHeight);
    }

private:
    QWidget* m_area;
};

void buildOwnerRow(ControlFactory& make, MainWindowControls& c)
{
    const int top = kOwnerRowTop;
    make.rowCaption(QStringLiteral("公司老板"), top);
    make.caption(QStringLiteral("姓"), 106, top, 16);
    c.ownerSurname = make.edit(124, top, 50);
    make.caption(QStringLiteral("名"), 176, top, 16);
    c.ownerGivenName = make.edit(194, top, 64);
    make.caption(QStringLiteral("性别"), 262, top, 30);
    c.sex = make.dropDown({QStringLiteral("男"), QStringLiteral("女")}, 294, top, 46);
    make.caption(QStringLiteral("生日"), 344, top, 30);
    // Filled at start-up.
    c.birthYear = make.dropDown({}, 376, top, 60);
    make.caption(QStringLiteral("年"), 437, top, 16);
    c.birthMonth = make.dropDown({}, 455, top, 46);
    make.caption(QStringLiteral("月"), 502, top, 16);
    c.birthDay = make.dropDown({}, 520, top, 46);
    make.caption(QStringLiteral("日"), 567, top, 16);
    c.birthHour = make.dropDown({}, 585, top, 56);
    make.caption(QStringLiteral("时"), 642, top, 16);

    // 4 px below the row top and 16 px high.
    c.fiveElementPicture = make.place(new ClickableLabel(make.area()), 662, top + 4, 84, 16);
    c.fiveElementPicture->setPixmap(QPixmap(QString::fromLatin1(FiveElementPictureResource)));
    c.fiveElementPicture->setToolTip(QStringLiteral("公司五行平衡取名法"));
}

void buildNameRows(ControlFactory& make, MainWindowControls& c)
{
    using namespace mainWindowLayout;
    make.rowCaption(QStringLiteral("地区前缀"), kRegionRowTop);
    c.regionPrefix = make.edit(kInputLeft, kRegionRowTop, 120);
    // These preset texts are the defaults that restoreText keeps when no setting is stored.
    c.regionPrefix->setText(QStringLiteral("苏州"));
    c.regionHint = make.hint(238, kRegionRowTop, 390);
    c.regionHint->setText(QStringLiteral("地区部分，如“苏州美达软件有限公司”中的“苏州”"));

    make.rowCaption(QStringLiteral("字词限定"), FixedCharacterRowTop);
    // Five boxes are created. The fifth stays hidden, and applyNameLengthLayout never shows it.
    for (int i = 0; i < 5; ++i)
        c.fixedCharacters[i] =
            make.edit(kInputLeft + i * kFixedCharacterStride, FixedCharacterRowTop, kFixedCharacterWidth);
    c.fixedCharacters[4]->hide();
    // Item order 二字, 三字, 四字 gives indexes 0..2. The drop-down starts at the position for item 0
    // and is moved when the item changes.
    c.nameLength = make.dropDown({QStringLiteral("二字"), QStringLiteral("三字"), QStringLiteral("四字")},
                                 NameLengthLeft[0], FixedCharacterRowTop, 60);
    c.fixedCharacterHint = make.hint(FixedCharacterHintLeft[0], FixedCharacterRowTop, 360);

    make.rowCaption(QStringLiteral("行业后缀"), kIndustryRowTop);
    c.industrySuffix = make.edit(kInputLeft, kIndustryRowTop, 150);
    c.industrySuffix->setText(QStringLiteral("软件有限公司"));
    c.industryHint = make.hint(268, kIndustryRowTop, 370);
    c.industryHint->setText(QStringLiteral("行业部分，如“苏州美达软件有限公司”中的“软件有限公司”"));
}

void buildBottomRow(ControlFactory& make, MainWindowControls& c)
{
    using namespace mainWindowLayout;
    // Range 0..100, hidden until a run starts.
    c.progressBar = make.place(new QProgressBar(make.area()), ProgressBarLeft, ProgressBarTop, 740, 10);
    c.progressBar->setRange(0, 100);
    c.progressBar->setTextVisible(false);
    c.progressBar->hide();

    c.autoOneMode = make.mode(QStringLiteral("自动模式1"), 10, 92);
    c.autoTwoMode = make.mode(QStringLiteral("自动模式2"), 104, 92);
    c.combinationMode = make.mode(QStringLiteral("组合模式"), 198, 84);
    c.classicsMode = make.mode(QStringLiteral("典故取名"), 282, 90);
    // Checked from the start, matching the fallback mode in generationRequest.
    c.autoOneMode->setChecked(true);

    c.generateButton = make.button(QStringLiteral("生成"), 656, 90);
    QFont bold = c.generateButton->font();
    bold.setBold(true);
    c.generateButton->setFont(bold);
    // The help and attributes buttons share one rectangle at x 534, width 116.
    c.helpButton = make.button(QStringLiteral("使用帮助"), 534, 116);
    c.attributesButton = make.button(QStringLiteral("查看各名称属性"), 534, 116);
    c.attributesButton->raise();  // covers the help button while shown
    c.attributesButton->hide();
    c.filterButton = make.button(QStringLiteral("从结果里筛选"), 412, 116);
    c.filterButton->hide();
}

}  // namespace

MainWindowControls buildMainWindowControls(QMainWindow& window)
{
    // Called before any picture is loaded from resources below.
    registerPictures();
    using namespace mainWindowLayout;
    MainWindowControls c;
    auto* area = new QWidget(&window);
    area->setObjectName(QStringLiteral("mainArea"));
    area->resize(DesignWidth, DesignHeight);
    // The minimum size keeps the window from shrinking below the design size, which all the fixed
    // coordinates assume.
    area->setMinimumSize(DesignWidth, DesignHeight);
    window.setCentralWidget(area);
    ControlFactory make(area);

    buildOwnerRow(make, c);
    // A line under the owner row at y 38, with edge lines running from y 42 to 4 px above the
    // area's bottom.
    c.ownerRowLine = make.line(QFrame::HLine, 4, 38, DesignWidth - 8, 4);
    c.leftEdgeLine = make.line(QFrame::VLine, 1, 42, 4, DesignHeight - 46);
    c.rightEdgeLine = make.line(QFrame::VLine, DesignWidth - 5, 42, 4, DesignHeight - 46);
    buildNameRows(make, c);

    c.topRightPicture = make.place(new QLabel(area), DesignWidth - 8 - 104, 44, 104, 96);
    c.topRightPicture->setPixmap(QPixmap(QString::fromLatin1(TopRightPictureResource)));
    // Same rectangle as the picture and created after it, so the hot spot lies on top and receives
    // the clicks.
    c.windowStateHotSpot = make.place(new ClickableLabel(area), DesignWidth - 8 - 104, 44, 104, 96);
    c.windowStateHotSpot->setToolTip(QStringLiteral("最大化/还原窗口"));

    // Runs from y 146 to 4 px above the progress bar.
    c.resultList = make.place(new QTableView(area), 8, 146, DesignWidth - 16, ProgressBarTop - 4 - 146);
    c.resultList->setSelectionBehavior(QAbstractItemView::SelectRows);
    c.resultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.resultList->verticalHeader()->hide();

    buildBottomRow(make, c);

    c.statusBar = window.statusBar();
    c.statusPane = new QLabel(c.statusBar);
    // Stretch 1 lets the pane take the spare width of the status bar.
    c.statusBar->addWidget(c.statusPane, 1);

    // Parented to the window and not started here.
    c.endTimer = new QTimer(&window);
    c.endTimer->setObjectName(QStringLiteral("结束时钟"));
    return c;
}

}  // namespace corvane
