/*
 * Builds the main window and keeps its inputs in the settings file. The constructor builds the
 * controls, wires them, and then runs startUp, which restores the inputs in a fixed order and
 * defers the start-up tasks signal to the event loop. The owner row is saved as soon as a
 * drop-down is chosen or a name box loses focus. Changing the name length or a fixed character
 * hides the filter and attributes buttons, and choosing a mode shows its description in the status
 * pane. shutDown is reached from both closeEvent and the destructor, and the m_shutDownDone flag
 * makes it save and emit shuttingDown only once.
 */
#include "shell/MainWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QUrl>

#include "platform/QtText.h"
#include "shell/AnchorLayout.h"
#include "shell/OwnerInputs.h"
#include "shell/ProductInfo.h"
#include "shell/Settings.h"

namespace corvane {
namespace {

// The year list runs from 1949 to 2030, so it holds 82 items, and a year's index is the year minus
// 1949.
constexpr int kFirstBirthYear = 1949;
constexpr int kLastBirthYear = 2030;
// Item i stands for names of i + 2 characters, and applyNameLengthLayout shows i + 2
// fixed-character boxes.
constexpr int kNameLengthItems = 3;

// The hint of the fixed-character row by name-length item: an example, and
// for two and three characters how to leave the choice to the program.
const QString& fixedCharacterHintText(int item)
{
    static const QString texts[kNameLengthItems] = {
        QStringLiteral("如“苏州美达软件公司”的“美达”，如不限制任何字请留空"),
        QStringLiteral("如“苏州美达易软件公司”的“美达易”，如不限制请留空"),
        QStringLiteral("如“苏州美达易通软件公司”的“美达易通”"),
    };
    // item must be 0 to 2. applyNameLengthLayout clamps it before the call.
    return texts[item];
}

const QString& modeStatusText(int mode)
{
    static const QString texts[] = {
        QStringLiteral("自动模式1：由软件根据您设置每次自动生成2000多个公司名；觉得不满意可重复生成，名称总量达到一百多万个。"),
        QStringLiteral("自动模式2：由软件根据您设置每次自动生成300来个公司名；觉得不满意可重复生成，名称总量达到五十多万个。"),
        QStringLiteral("组合模式：将您自行输入的汉字组合生成公司名，比如输入‘美达易’将产生‘美达、美易、易达’等组合。"),
    };
    // mode is the index of a mode radio button, 0 to 2, in the order connectControls lists them.
    return texts[mode];
}

void restoreText(QLineEdit* box, std::string_view key)
{
    // The box's current text, converted to GBK, is the default, so a missing key leaves the box
    // unchanged. The stored GBK value is converted back for display.
    box->setText(toQString(readSetting(SettingsSection, key, toGbk(box->text()))));
}

void restoreIndex(QComboBox* box, std::string_view key, int defaultIndex)
{
    // An index outside the list selects no item.
    box->setCurrentIndex(readSettingIndex(SettingsSection, key, defaultIndex));
}

// "宋体" where it is installed, else the nearest Simplified Chinese Song-style
// font. Only an installed family is named: an unknown one would let the font
// fallback draw the text in a sans-serif face.
QString songFamily()
{
    for (const char16_t* family : {u"宋体", u"SimSun", u"NSimSun", u"Noto Serif CJK SC", u"Source Han Serif SC", u"AR PL UMing CN"})
        if (QFontDatabase::hasFamily(QString::fromUtf16(family))) return QString::fromUtf16(family);
    return QStringLiteral("serif");
}

void fillNumbers(QComboBox* box, int first, int last)
{
    // Clearing first lets a refill replace the items rather than append to them.
    box->clear();
    for (int number = first; number <= last; ++number) box->addItem(QString::number(number));
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    m_controls = buildMainWindowControls(*this);
    setWindowIcon(QIcon(QString::fromLatin1(WindowIconResource)));
    resize(minimumSizeHint());
    connectControls();
    // connectControls runs before startUp, so the restored values already fire the connected
    // slots. For example, a restored mode toggle shows its status text.
    startUp();
}

MainWindow::~MainWindow()
{
    // The filters come off before shutDown so that focus-out events raised during teardown do not
    // reach eventFilter.
    m_controls.ownerSurname->removeEventFilter(this);
    m_controls.ownerGivenName->removeEventFilter(this);
    shutDown();
}

void MainWindow::startUp()
{
    // 1-2: settings file (this also makes the data directory and its notice), title, program data.
    determineSettingsFilePath();
    setWindowTitle(toQString(ProductTitle));
    QDir().mkpath(QString::fromStdString(programDataDirectory()));
    // 3-5
    m_controls.progressBar->move(mainWindowLayout::ProgressBarLeft, mainWindowLayout::ProgressBarTop);
    registerAnchors();
    applyInputFont();
    // 6-9
    restoreNameInputs();
    fillAndRestoreOwnerRow();
    applyNameLengthLayout();
    // Runs after applyNameLengthLayout has put the focus in box 1, so an empty region prefix takes
    // the focus instead.
    if (m_controls.regionPrefix->text().isEmpty()) m_controls.regionPrefix->setFocus();
    // 10-11
    applyStoredWindowState();
    // A zero-delay single shot fires from the event loop, after the constructor has returned.
    QTimer::singleShot(0, this, &MainWindow::startUpTasksDue);
}

void MainWindow::registerAnchors()
{
    using E = AnchorLayout::Edge;
    const MainWindowControls& c = m_controls;
    m_anchors = new AnchorLayout(centralWidget());
    // Anchored to all four edges, the result list grows and shrinks with the window, while the
    // buttons keep their distance to the bottom-right corner.
    m_anchors->anchor(c.resultList, E::Left | E::Top | E::Right | E::Bottom);
    for (QWidget* button : {c.generateButton, c.filterButton, c.attributesButton, c.helpButton})
        m_anchors->anchor(button, E::Right | E::Bottom);
    for (QWidget* mode : {c.autoOneMode, c.autoTwoMode, c.combinationMode}) m_anchors->anchor(mode, E::Left | E::Bottom);
    m_anchors->anchor(c.progressBar, E::Left | E::Right | E::Bottom);
    m_anchors->anchor(c.topRightPicture, E::Top | E::Right);
    m_anchors->anchor(c.windowStateHotSpot, E::Top | E::Right);
    m_anchors->anchor(c.ownerRowLine, E::Left | E::Top | E::Right);
    m_anchors->anchor(c.leftEdgeLine, E::Left | E::Top | E::Bottom);
    m_anchors->anchor(c.rightEdgeLine, E::Top | E::Right | E::Bottom);
}

void MainWindow::applyInputFont()
{
    QFont font;
    font.setFamily(songFamily());
    // With the Serif hint, a family that resolves to the generic "serif" still asks for a serif
    // face.
    font.setStyleHint(QFont::Serif);
    font.setPointSize(10);
    // The five fixed-character boxes plus the region and industry boxes get 10-point Song-style
    // text in red.
    std::vector<QLineEdit*> inputs(m_controls.fixedCharacters.begin(), m_controls.fixedCharacters.end());
    inputs.push_back(m_controls.regionPrefix);
    inputs.push_back(m_controls.industrySuffix);
    for (QLineEdit* input : inputs) {
        input->setFont(font);
        QPalette palette = input->palette();
        palette.setColor(QPalette::Text, QColor(255, 0, 0));
        input->setPalette(palette);
    }
}

void MainWindow::restoreNameInputs()
{
    QComboBox* length = m_controls.nameLength;
    // The current index is the default, so a missing key also keeps the present item.
    int item = readSettingIndex(SettingsSection, settingKeys::NameLength, length->currentIndex());
    // A run needs a length: a stored item outside the list keeps the present one.
    if (item >= 0 && item < kNameLengthItems) length->setCurrentIndex(item);
    restoreText(m_controls.regionPrefix, settingKeys::RegionName);
    restoreText(m_controls.industrySuffix, settingKeys::IndustryName);
    // All five boxes are restored, including box 5, which applyNameLengthLayout always hides.
    for (int i = 0; i < 5; ++i) restoreText(m_controls.fixedCharacters[i], settingKeys::FixedCharacters[i]);
}

void MainWindow::fillAndRestoreOwnerRow()
{
    const MainWindowControls& c = m_controls;
    fillNumbers(c.birthYear, kFirstBirthYear, kLastBirthYear);
    fillNumbers(c.birthMonth, 1, 12);
    fillNumbers(c.birthDay, 1, 31);
    fillNumbers(c.birthHour, 0, 23);
    // The hour list holds 0 to 23 and then "未知" as item 24.
    c.birthHour->addItem(QStringLiteral("未知"));

    const QDate today = QDate::currentDate();
    // The defaults are today's date. For 2024-03-05, these are year index 75, month index 2 and
    // day index 4.
    restoreIndex(c.birthYear, settingKeys::BirthYear, today.year() - kFirstBirthYear);
    restoreIndex(c.birthMonth, settingKeys::BirthMonth, today.month() - 1);
    restoreIndex(c.birthDay, settingKeys::BirthDay, today.day() - 1);
    restoreIndex(c.birthHour, settingKeys::BirthHour, 0);
    restoreIndex(c.sex, settingKeys::Sex, c.sex->currentIndex());
    restoreText(c.ownerSurname, settingKeys::OwnerSurname);
    restoreText(c.ownerGivenName, settingKeys::OwnerGivenName);
}

void MainWindow::applyStoredWindowState()
{
    // Uses the codes that shutDown writes: 2 is minimized and 3 is maximized, and any other value
    // gives a normal window. With no stored value, the window opens maximized.
    switch (readSettingIndex(SettingsSection, settingKeys::WindowState, 3)) {
    case 2: setWindowState(Qt::WindowMinimized); break;
    case 3: setWindowState(Qt::WindowMaximized); break;
    default: setWindowState(Qt::WindowNoState); break;
    }
}

void MainWindow::applyNameLengthLayout()
{
    using namespace mainWindowLayout;
    const MainWindowControls& c = m_controls;
    const int item = std::clamp(c.nameLength->currentIndex(), 0, kNameLengthItems - 1);
    // Item 0 shows boxes 1 and 2, while item 2 shows boxes 1 to 4.
    for (int box = 0; box < 4; ++box) c.fixedCharacters[box]->setVisible(box < item + 2);
    c.fixedCharacters[4]->hide();
    // NameLengthLeft and FixedCharacterHintLeft are indexed by the clamped item, so they need
    // kNameLengthItems entries.
    c.nameLength->move(NameLengthLeft[item], c.nameLength->y());
    c.fixedCharacterHint->move(FixedCharacterHintLeft[item], c.fixedCharacterHint->y());
    c.fixedCharacterHint->setText(fixedCharacterHintText(item));
    c.fixedCharacters[0]->setFocus();
}

void MainWindow::saveOwnerInputs()
{
    const MainWindowControls& c = m_controls;
    OwnerInputs inputs;
    inputs.birthYearIndex = c.birthYear->currentIndex();
    inputs.birthMonthIndex = c.birthMonth->currentIndex();
    inputs.birthDayIndex = c.birthDay->currentIndex();
    inputs.birthHourIndex = c.birthHour->currentIndex();
    inputs.surname = toGbk(c.ownerSurname->text());
    inputs.givenName = toGbk(c.ownerGivenName->text());
    inputs.sexIndex = c.sex->currentIndex();
    // Passes the collected row to the namespace-level saveOwnerInputs.
    corvane::saveOwnerInputs(inputs);
}

void MainWindow::shutDown()
{
    // Later calls return at once. For example, closeEvent runs shutDown first and the destructor
    // runs it again.
    if (m_shutDownDone) return;
    m_shutDownDone = true;
    const MainWindowControls& c = m_controls;
    writeSettingIndex(SettingsSection, settingKeys::NameLength, c.nameLength->currentIndex());
    writeSetting(SettingsSection, settingKeys::RegionName, toGbk(c.regionPrefix->text()));
    writeSetting(SettingsSection, settingKeys::IndustryName, toGbk(c.industrySuffix->text()));
    for (int i = 0; i < 5; ++i)
        writeSetting(SettingsSection, settingKeys::FixedCharacters[i], toGbk(c.fixedCharacters[i]->text()));
    const Qt::WindowStates state = windowState();
    // A window that is both minimized and maximized is stored as minimized (2).
    const int stateCode = (state & Qt::WindowMinimized) ? 2 : (state & Qt::WindowMaximized) ? 3 : 0;
    writeSettingIndex(SettingsSection, settingKeys::WindowState, stateCode);
    saveOwnerInputs();
    // Emitted only after every value is written, so receivers see the settings already saved.
    emit shuttingDown();
}

void MainWindow::showStatusText(const QString& text) { m_controls.statusPane->setText(text); }

void MainWindow::openOutsideUrl(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

void MainWindow::connectControls()
{
    const MainWindowControls& c = m_controls;
    for (QComboBox* birth : {c.birthYear, c.birthMonth, c.birthDay, c.birthHour})
        connect(birth, &QComboBox::activated, this, &MainWindow::saveOwnerInputs);
    connect(c.sex, &QComboBox::activated, this, [this] {
        saveOwnerInputs();
        m_controls.birthYear->setFocus();
    });
    c.ownerSurname->installEventFilter(this);
    c.ownerGivenName->installEventFilter(this);

    // The result's buttons belong to the inputs of the last run.
    for (int box = 0; box < 4; ++box)
        connect(c.fixedCharacters[box], &QLineEdit::textChanged, this, &MainWindow::hideResultButtons);
    // Only a user choice hides the result buttons. Both signals run applyNameLengthLayout, and
    // currentIndexChanged also covers programmatic changes.
    connect(c.nameLength, &QComboBox::activated, this, [this] {
        hideResultButtons();
        applyNameLengthLayout();
    });
    connect(c.nameLength, &QComboBox::currentIndexChanged, this, &MainWindow::applyNameLengthLayout);

    const std::array<QRadioButton*, 3> modes = {c.autoOneMode, c.autoTwoMode, c.combinationMode};
    for (int mode = 0; mode < 3; ++mode)
        connect(modes[mode], &QRadioButton::toggled, this, [this, mode](bool checked) {
            // Unchecking a button also emits toggled, so only the newly checked mode writes its
            // text.
            if (checked) showStatusText(modeStatusText(mode));
        });

    connect(c.fiveElementPicture, &ClickableLabel::clicked, this, &MainWindow::fiveElementPictureClicked);
    connect(c.windowStateHotSpot, &ClickableLabel::clicked, this, &MainWindow::toggleMaximised);
    connect(c.endTimer, &QTimer::timeout, this, [this] {
        // Stops first so that a repeating timer cannot call quit again.
        m_controls.endTimer->stop();
        QCoreApplication::quit();
    });
}

void MainWindow::hideResultButtons()
{
    m_controls.filterButton->hide();
    m_controls.attributesButton->hide();
}

void MainWindow::toggleMaximised()
{
    if (isMaximized()) showNormal();
    else showMaximized();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    shutDown();
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // After shutDown has saved everything, a focus change during closing no longer writes the
    // owner row.
    if (event->type() == QEvent::FocusOut && !m_shutDownDone &&
        (watched == m_controls.ownerSurname || watched == m_controls.ownerGivenName))
        saveOwnerInputs();
    // Returns the base result, so the focus event still reaches the name box.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace corvane
