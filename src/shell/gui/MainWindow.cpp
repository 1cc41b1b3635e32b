/*
 * Builds the main window, fills its inputs from the SettingsStore when it is constructed, and
 * saves them back in one multi-key write when it closes. The constructor creates the
 * OwnerInputState first, because startUp reads it. It then builds the controls, wires their
 * signals, and runs startUp. startUp queues startUpTasksDue and the settings notice on zero-delay
 * timers, so both reach the event loop in that order. The owner row is shared through
 * OwnerInputState: a user pick in a drop-down, or focus leaving a name box, saves the row, and the
 * state's changed signal refills it. The run-report methods only show, hide, enable or disable
 * controls. shutDown runs from closeEvent or the destructor, whichever comes first, and
 * m_shutDownDone keeps it to one run.
 */
#include "shell/gui/MainWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include "gui/AnchorLayout.h"
#include "gui/MessageBoxes.h"
#include "gui/OwnerInputState.h"
#include "gui/Pictures.h"
#include "gui/QtText.h"
#include "shell/OwnerInputs.h"
#include "shell/ProductInfo.h"
#include "shell/SettingsStore.h"

namespace corvane {
namespace {

constexpr int kNameLengthItems = 3;

// The hint of the fixed-character row by name-length item: an example, and
// for two and three characters how to leave the choice to the program.
const QString& fixedCharacterHintText(int item)
{
    // Item 0, 1 and 2 stand for two, three and four characters. Callers must pass an item in
    // 0..kNameLengthItems-1; applyNameLengthLayout clamps its item before it calls here.
    static const QString texts[kNameLengthItems] = {
        QStringLiteral("如“苏州美达软件公司”的“美达”，如不限制任何字请留空"),
        QStringLiteral("如“苏州美达易软件公司”的“美达易”，如不限制请留空"),
        QStringLiteral("如“苏州美达易通软件公司”的“美达易通”"),
    };
    return texts[item];
}

const QString& modeStatusText(int mode)
{
    // Index 0..3 follows the order of the modes array in connectControls: auto one, auto two,
    // combination, classics.
    static const QString texts[] = {
        QStringLiteral("自动模式1：由软件根据您设置每次自动生成2000多个公司名；觉得不满意可重复生成，名称总量达到一百多万个。"),
        QStringLiteral("自动模式2：由软件根据您设置每次自动生成300来个公司名；觉得不满意可重复生成，名称总量达到五十多万个。"),
        QStringLiteral("组合模式：将您自行输入的汉字组合生成公司名，比如输入‘美达易’将产生‘美达、美易、易达’等组合。"),
        QStringLiteral("典故取名：从《诗经》《楚辞》、四书和唐诗宋词的名句里按原句次序取字，每次生成2000个公司名；指向一行可看出处。"),
    };
    return texts[mode];
}

void restoreText(const SettingsStore& settings, QLineEdit* box, std::string_view key)
{
    // The box's present text, in GBK, is the default. An absent key therefore keeps the text the
    // controls factory put there, such as the preset region prefix.
    box->setText(toQString(settings.value(SettingsSection, key, toGbk(box->text()))));
}

// "宋体" where it is installed, else the nearest Simplified Chinese Song-style
// font. Only an installed family is named: an unknown one would let the font
// fallback draw the text in a sans-serif face.
QString songFamily()
{
    // The families are tried in this order and the first installed one wins; the generic "serif"
    // family is used only when none of them is installed.
    for (const char16_t* family : {u"宋体", u"SimSun", u"NSimSun", u"Noto Serif CJK SC", u"Source Han Serif SC", u"AR PL UMing CN"})
        if (QFontDatabase::hasFamily(QString::fromUtf16(family))) return QString::fromUtf16(family);
    return QStringLiteral("serif");
}

void fillNumbers(QComboBox* box, int first, int last)
{
    box->clear();
    // Item i shows first + i, so a stored index counts from the start of the list: birthMonth
    // index 0 shows 1, and birthHour index 23 shows 23.
    for (int number = first; number <= last; ++number) box->addItem(QString::number(number));
}

}  // namespace

// m_ownerInputs must exist before startUp, because showOwnerInputs reads its inputs.
MainWindow::MainWindow(SettingsStore& settings, QWidget* parent) : QMainWindow(parent), m_settings(settings)
{
    m_ownerInputs = new OwnerInputState(m_settings, this);
    m_controls = buildMainWindowControls(*this);
    setWindowIcon(QIcon(QString::fromLatin1(WindowIconResource)));
    // Starts at the smallest size that the central area's fixed minimum allows.
    resize(minimumSizeHint());
    // Connected before startUp, so restoring the name-length index during start-up already fires
    // currentIndexChanged and applyNameLengthLayout.
    connectControls();
    startUp();
}

MainWindow::~MainWindow()
{
    // Removing the filters first means focus changes while the children are torn down no longer
    // reach eventFilter.
    m_controls.ownerSurname->removeEventFilter(this);
    m_controls.ownerGivenName->removeEventFilter(this);
    // Does nothing when closeEvent has already run it.
    shutDown();
}

void MainWindow::startUp()
{
    setWindowTitle(toQString(ProductTitle));
    // Creates the program data directory and any missing parents; the result is not checked.
    QDir().mkpath(QString::fromStdString(m_settings.programDataDirectory()));
    m_controls.progressBar->move(mainWindowLayout::ProgressBarLeft, mainWindowLayout::ProgressBarTop);
    registerAnchors();
    applyInputFont();
    restoreNameInputs();
    fillAndRestoreOwnerRow();
    // Called directly as well, because currentIndexChanged does not fire when the restored index
    // equals the present one.
    applyNameLengthLayout();
    // Runs after applyNameLengthLayout put the focus in fixed box 1, so an empty region prefix
    // takes the focus from it.
    if (m_controls.regionPrefix->text().isEmpty()) m_controls.regionPrefix->setFocus();
    applyStoredWindowState();
    // From the event loop, so that whoever attaches right after construction still hears it.
    QTimer::singleShot(0, this, &MainWindow::startUpTasksDue);
    // Queued after startUpTasksDue, so the tasks are announced before any notice is shown.
    QTimer::singleShot(0, this, &MainWindow::showSettingsNotice);
}

void MainWindow::registerAnchors()
{
    using E = AnchorLayout::Edge;
    const MainWindowControls& c = m_controls;
    m_anchors = new AnchorLayout(centralWidget());
    // The result list keeps all four distances, so it grows and shrinks with the window.
    m_anchors->anchor(c.resultList, E::Left | E::Top | E::Right | E::Bottom);
    for (QWidget* button : {c.generateButton, c.filterButton, c.attributesButton, c.helpButton})
        m_anchors->anchor(button, E::Right | E::Bottom);
    for (QWidget* mode : {c.autoOneMode, c.autoTwoMode, c.combinationMode, c.classicsMode})
        m_anchors->anchor(mode, E::Left | E::Bottom);
    m_anchors->anchor(c.progressBar, E::Left | E::Right | E::Bottom);
    // The picture and its hot spot share one rectangle and one set of edges, so the hot spot stays
    // over the picture.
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
    font.setStyleHint(QFont::Serif);
    font.setPointSize(10);
    // Seven boxes in all: the five fixed-character boxes plus the region and industry inputs. The
    // owner-name boxes keep the default font and colour.
    std::vector<QLineEdit*> inputs(m_controls.fixedCharacters.begin(), m_controls.fixedCharacters.end());
    inputs.push_back(m_controls.regionPrefix);
    inputs.push_back(m_controls.industrySuffix);
    for (QLineEdit* input : inputs) {
        // No real name part is longer; a huge paste would only make a run slow and its files huge.
        input->setMaxLength(static_cast<int>(kMaxNamePartCharacters));
        input->setFont(font);
        QPalette palette = input->palette();
        palette.setColor(QPalette::Text, QColor(255, 0, 0));
        input->setPalette(palette);
    }
}

void MainWindow::restoreNameInputs()
{
    QComboBox* length = m_controls.nameLength;
    // A run needs a length: a stored item outside the list keeps the present one.
    length->setCurrentIndex(
        m_settings.index(SettingsSection, settingKeys::NameLength, length->currentIndex(), kNameLengthItems));
    restoreText(m_settings, m_controls.regionPrefix, settingKeys::RegionName);
    restoreText(m_settings, m_controls.industrySuffix, settingKeys::IndustryName);
    // Keys A1..A5 pair with boxes 0..4, the hidden fifth box included.
    for (int i = 0; i < 5; ++i) restoreText(m_settings, m_controls.fixedCharacters[i], settingKeys::FixedCharacters[i]);
}

void MainWindow::fillAndRestoreOwnerRow()
{
    const MainWindowControls& c = m_controls;
    fillNumbers(c.birthYear, kFirstBirthYear, kLastBirthYear);
    fillNumbers(c.birthMonth, 1, 12);
    fillNumbers(c.birthDay, 1, 31);
    fillNumbers(c.birthHour, 0, 23);
    // "未知" becomes item 24, after hours 0..23, which gives birthHour 25 items.
    c.birthHour->addItem(QStringLiteral("未知"));
    showOwnerInputs();
    // Connected after the first fill, so later changes from other windows refill the row.
    connect(m_ownerInputs, &OwnerInputState::changed, this, &MainWindow::showOwnerInputs);
}

void MainWindow::showOwnerInputs()
{
    const MainWindowControls& c = m_controls;
    const OwnerInputs& inputs = m_ownerInputs->inputs();
    c.birthYear->setCurrentIndex(inputs.birthYearIndex);
    c.birthMonth->setCurrentIndex(inputs.birthMonthIndex);
    c.birthDay->setCurrentIndex(inputs.birthDayIndex);
    c.birthHour->setCurrentIndex(inputs.birthHourIndex);
    c.sex->setCurrentIndex(inputs.sexIndex);
    const QString surname = toQString(inputs.surname), givenName = toQString(inputs.givenName);
    // setText is called only when the text differs, so a box already showing the value keeps its
    // cursor position and undo history.
    if (c.ownerSurname->text() != surname) c.ownerSurname->setText(surname);
    if (c.ownerGivenName->text() != givenName) c.ownerGivenName->setText(givenName);
}

// The counterpart of showOwnerInputs: it reads the drop-down indexes as they are and converts the
// names to GBK.
OwnerInputs MainWindow::ownerRow() const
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
    return inputs;
}

void MainWindow::applyStoredWindowState()
{
    // With itemCount 4, only 0..3 are taken; an absent or larger value gives 3 (maximised). A
    // stored 1 falls to the default branch and opens a normal window.
    switch (m_settings.index(SettingsSection, settingKeys::WindowState, 3, 4)) {
    case 2: setWindowState(Qt::WindowMinimized); break;
    case 3: setWindowState(Qt::WindowMaximized); break;
    default: setWindowState(Qt::WindowNoState); break;
    }
}

void MainWindow::applyNameLengthLayout()
{
    using namespace mainWindowLayout;
    const MainWindowControls& c = m_controls;
    // A drop-down with no items reports -1, which clamps to item 0.
    const int item = std::clamp(c.nameLength->currentIndex(), 0, kNameLengthItems - 1);
    // item + 2 boxes are shown: item 0 shows boxes 0 and 1, and item 2 shows boxes 0..3. Box 4 is
    // hidden every time.
    for (int box = 0; box < 4; ++box) c.fixedCharacters[box]->setVisible(box < item + 2);
    c.fixedCharacters[4]->hide();
    // Only the x position changes; the drop-down and the hint keep their row.
    c.nameLength->move(NameLengthLeft[item], c.nameLength->y());
    c.fixedCharacterHint->move(FixedCharacterHintLeft[item], c.fixedCharacterHint->y());
    c.fixedCharacterHint->setText(fixedCharacterHintText(item));
    c.fixedCharacters[0]->setFocus();
}

void MainWindow::saveOwnerInputs()
{
    // The row is taken into the shared state before the save, so the values written are those the
    // boxes hold now.
    m_ownerInputs->update(ownerRow());
    m_ownerInputs->save();
    // The save may have moved the settings to the fallback file, which leaves a notice to show.
    showSettingsNotice();
}

void MainWindow::shutDown()
{
    if (m_shutDownDone) return;
    m_shutDownDone = true;
    const MainWindowControls& c = m_controls;
    // Owner values typed but never confirmed by a focus-out are taken here, so they are still
    // saved.
    m_ownerInputs->update(ownerRow());
    const OwnerInputs& owner = m_ownerInputs->inputs();
    const Qt::WindowStates state = windowState();
    // Minimised is tested first, so a state that is both minimised and maximised stores 2. The
    // codes match applyStoredWindowState.
    const int stateCode = (state & Qt::WindowMinimized) ? 2 : (state & Qt::WindowMaximized) ? 3 : 0;
    // One write for the whole moment: a program killed while closing leaves the old file or the new one.
    std::vector<IniEntry> entries = {
        {settingKeys::NameLength, std::to_string(c.nameLength->currentIndex())},
        {settingKeys::RegionName, toGbk(c.regionPrefix->text())},
        {settingKeys::IndustryName, toGbk(c.industrySuffix->text())},
    };
    for (int i = 0; i < 5; ++i) entries.push_back({settingKeys::FixedCharacters[i], toGbk(c.fixedCharacters[i]->text())});
    entries.push_back({settingKeys::WindowState, std::to_string(stateCode)});
    entries.push_back({settingKeys::BirthYear, std::to_string(owner.birthYearIndex)});
    entries.push_back({settingKeys::BirthMonth, std::to_string(owner.birthMonthIndex)});
    entries.push_back({settingKeys::BirthDay, std::to_string(owner.birthDayIndex)});
    entries.push_back({settingKeys::BirthHour, std::to_string(owner.birthHourIndex)});
    entries.push_back({settingKeys::OwnerSurname, owner.surname});
    entries.push_back({settingKeys::OwnerGivenName, owner.givenName});
    entries.push_back({settingKeys::Sex, std::to_string(owner.sexIndex)});
    // The result is ignored: shuttingDown is emitted whether or not the write succeeded.
    m_settings.write(SettingsSection, entries);
    emit shuttingDown();
}

void MainWindow::showSettingsNotice()
{
    // takeNotice empties the stored notice, so each notice is shown once, by whichever caller
    // comes first.
    const std::string notice = m_settings.takeNotice();
    if (!notice.empty()) showNotice(this, notice);
}

void MainWindow::showStatusText(const QString& text) { m_controls.statusPane->setText(text); }

GenerationRequest MainWindow::generationRequest() const
{
    const MainWindowControls& c = m_controls;
    GenerationRequest request;
    request.ownerSurname = toGbk(c.ownerSurname->text());
    request.ownerGivenName = toGbk(c.ownerGivenName->text());
    request.regionPrefix = toGbk(c.regionPrefix->text());
    request.industrySuffix = toGbk(c.industrySuffix->text());
    for (std::size_t k = 0; k < request.fixedChars.size(); ++k)
        request.fixedChars[k] = toGbk(c.fixedCharacters[k]->text());
    // Index 0..2 maps to 2..4 characters; an index of -1 clamps to 2.
    request.nameLength = std::clamp(c.nameLength->currentIndex() + 2, 2, 4);
    // The tests run in this order; auto mode 1 is what remains when none of the other three is
    // checked.
    request.mode = c.autoTwoMode->isChecked()       ? GenerationMode::AutoTwo
                   : c.combinationMode->isChecked() ? GenerationMode::Combination
                   : c.classicsMode->isChecked()    ? GenerationMode::Classics
                                                    : GenerationMode::AutoOne;
    return request;
}

void MainWindow::showRunStarted()
{
    const MainWindowControls& c = m_controls;
    c.helpButton->hide();
    c.generateButton->setEnabled(false);
    hideResultButtons();
}

void MainWindow::showCleanedFixedCharacters(const QStringList& texts)
{
    // At most the first four boxes are set, and fewer when the list is shorter; the fifth box is
    // never touched.
    for (int k = 0; k < texts.size() && k < 4; ++k)
        if (m_controls.fixedCharacters[k]->text() != texts[k]) m_controls.fixedCharacters[k]->setText(texts[k]);
}

void MainWindow::showCleanedRegionPrefix(const QString& text) { m_controls.regionPrefix->setText(text); }

void MainWindow::showCleanedIndustrySuffix(const QString& text) { m_controls.industrySuffix->setText(text); }

void MainWindow::showEmptiedList()
{
    const MainWindowControls& c = m_controls;
    c.fixedCharacters[0]->setFocus();
    c.progressBar->setValue(0);
    c.progressBar->show();
    // Unlike showRebuildStarted, this disables the list while it is being refilled.
    c.resultList->setEnabled(false);
}

void MainWindow::showProgress(int position) { m_controls.progressBar->setValue(position); }

void MainWindow::showGenerateCaption(const QString& caption) { m_controls.generateButton->setText(caption); }

void MainWindow::showRunFinished()
{
    const MainWindowControls& c = m_controls;
    c.progressBar->hide();
    c.generateButton->setEnabled(true);
    // The result buttons come back only when a run finishes, and the attributes button covers the
    // help button.
    c.filterButton->show();
    c.attributesButton->show();
    c.resultList->setEnabled(true);
}

void MainWindow::showRebuildStarted()
{
    const MainWindowControls& c = m_controls;
    c.generateButton->setEnabled(false);
    // The list stays enabled here; only Generate and the result buttons wait.
    hideResultButtons();
    c.progressBar->setValue(0);
    c.progressBar->show();
}

void MainWindow::showCombinationWindowOpen(bool open)
{
    // A run the combination window started keeps Generate disabled until it ends.
    const bool running = !m_controls.progressBar->isHidden();
    m_controls.generateButton->setEnabled(!open && !running);
    m_controls.helpButton->setEnabled(!open);
}

void MainWindow::focusOwnerName() { m_controls.ownerSurname->setFocus(); }

void MainWindow::connectControls()
{
    const MainWindowControls& c = m_controls;
    // activated fires only on a user pick, not on the setCurrentIndex calls in showOwnerInputs, so
    // refilling the row saves nothing and cannot loop.
    for (QComboBox* birth : {c.birthYear, c.birthMonth, c.birthDay, c.birthHour})
        connect(birth, &QComboBox::activated, this, &MainWindow::saveOwnerInputs);
    connect(c.sex, &QComboBox::activated, this, [this] {
        saveOwnerInputs();
        m_controls.birthYear->setFocus();
    });
    // The names are saved when focus leaves the box, not on each keystroke; see eventFilter.
    c.ownerSurname->installEventFilter(this);
    c.ownerGivenName->installEventFilter(this);

    // The result's buttons belong to the inputs of the last run.
    for (int box = 0; box < 4; ++box)
        connect(c.fixedCharacters[box], &QLineEdit::textChanged, this, &MainWindow::hideResultButtons);
    // A user pick hides the result buttons. The currentIndexChanged connection below also covers
    // changes made in code, such as the restore at start-up.
    connect(c.nameLength, &QComboBox::activated, this, [this] {
        hideResultButtons();
        applyNameLengthLayout();
    });
    connect(c.nameLength, &QComboBox::currentIndexChanged, this, &MainWindow::applyNameLengthLayout);

    const std::array<QRadioButton*, 4> modes = {c.autoOneMode, c.autoTwoMode, c.combinationMode, c.classicsMode};
    for (int mode = 0; mode < 4; ++mode)
        connect(modes[mode], &QRadioButton::toggled, this, [this, mode](bool checked) {
            if (checked) showStatusText(modeStatusText(mode));
        });

    connect(c.fiveElementPicture, &ClickableLabel::clicked, this, &MainWindow::fiveElementPictureClicked);
    connect(c.windowStateHotSpot, &ClickableLabel::clicked, this, &MainWindow::toggleMaximised);
    connect(c.endTimer, &QTimer::timeout, this, [this] {
        // Stopped before quitting, so a timer that was started fires once.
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
    // Always accepted; shutDown has already saved by then.
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // After shutDown, focus moving away from a name box while the window closes would save again,
    // so m_shutDownDone stops that. The event is passed on, never consumed.
    if (event->type() == QEvent::FocusOut && !m_shutDownDone &&
        (watched == m_controls.ownerSurname || watched == m_controls.ownerGivenName))
        saveOwnerInputs();
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace corvane
