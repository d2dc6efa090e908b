/*
 * Builds the main window's frame of menus, tool bar, status bar, preset bar and log, sets the
 * channel pages and equaliser slots into it, and ties it to the session work. Widgets are made
 * with an object name and later looked up by it, so a lookup works only after the builder that
 * made the widget has run. Texts come from caption tables applied to those names, at the end of
 * building and again at a change of language. On closing, unsaved work is settled first, then the
 * session ends; destruction takes down what uses the session while the session still exists.
 */
#include "ui/main/TfmMain.h"

#include "editor/Captions.h"
#include "editor/StringTable.h"
#include "ui/dialogs/DialogSet.h"
#include "ui/dialogs/TfmCom.h"
#include "ui/dialogs/TfmLockPassWord.h"
#include "ui/eq/EqEditor.h"
#include "ui/eq/TMyPEQHpLp.h"
#include "ui/main/ChannelPages.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/LedLamp.h"
#include "ui/main/TfmMainStrips.h"
#include "ui/main/UpDown.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUndoStack>
#include <QVBoxLayout>

#include <vector>

namespace {

constexpr QSize kPreferredSize(1280, 800);
// The unit answers the limiter query every 300 ms; the log keeps the recent past.
constexpr int kLogLines = 2000;
// Status panels are at least this many digits wide.
constexpr int kPanelDigits = 12;
// Room around the widest text of a preset box.
constexpr int kPresetBoxPadding = 16;
// Sample texts that are measured in the box's font to size it; they are not shown.
constexpr char kWidestPresetNumber[] = "U00";
constexpr char kWidestPresetName[] = "WWWWWWW";
constexpr char kWidestMuteText[] = "MMMMMM";
// While no port is known, the system's list is read again this often.
constexpr int kPortWatchMs = 1500;

} // namespace

int TagOf(const QObject* control)
{
    // A control without the property gives 0 as well, so 0 does not prove that a tag was set.
    return control->property("Tag").toInt();
}

// work is a reference into unitWork's object, which is why unitWork is declared before it in the
// class: members are initialised in the order of their declaration, not of this list.
TfmMain::TfmMain(SessionLinkFactory makeLink, QWidget* parent)
    : QMainWindow(parent)
    , unitWork(std::make_unique<UnitWork>(*this, std::move(makeLink)))
    , work(unitWork->Presets())
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QLatin1String(kMainWindowTitle));
    // Set before the pages are made, as they are handed this pointer on the next line.
    unit = &unitWork->Unit();
    pages = std::make_unique<ChannelPages>(*this, unit);
    // Out4's entry stays null, and PlotOf hands that null on to its callers.
    for (int tag = 0; tag < kChannelTagCount; ++tag) {
        if (tag != Flat::Out4)
            plots[static_cast<std::size_t>(tag)] = std::make_unique<Plot>();
    }

    // The menus come before the tool bar, which connects its buttons to the menu items and looks
    // those up by name.
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    lblLinkLost = new QLabel(LoadText(TextId::LinkLost), central);
    // The bar says what comes next; on a small screen in two lines.
    lblLinkLost->setWordWrap(true);
    lblLinkLost->setObjectName(QStringLiteral("lblLinkLost"));
    lblLinkLost->setStyleSheet(QStringLiteral(
        "QLabel { background: #c62828; color: white; font-weight: bold; padding: 6px; }"));
    // Hidden explicitly, so showing the window later does not bring the bar up with it.
    lblLinkLost->setVisible(false);
    layout->addWidget(lblLinkLost);
    layout->addWidget(BuildPresetBar());
    pages->Build(layout);
    pages->ShowValuesInTooltips();
    Memo = new QPlainTextEdit(central);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    // Beyond this count the oldest lines fall out at the top. If each answer to the query added
    // one line, 2000 lines at 300 ms would reach back 600 seconds, or ten minutes.
    Memo->setMaximumBlockCount(kLogLines);
    Memo->setVisible(false);
    auto* bnClear = new QPushButton(QStringLiteral("Clear"), central);
    bnClear->setObjectName(QStringLiteral("bnClear"));
    bnClear->setVisible(false);
    connect(bnClear, &QPushButton::clicked, Memo, &QPlainTextEdit::clear);
    layout->addWidget(Memo);
    layout->addWidget(bnClear);
    setCentralWidget(central);
    QSize size = kPreferredSize;
    // The preferred size shrinks to nine tenths of the free screen area, each direction by itself.
    // With 1366 x 768 free that limit is 1229 x 691, so both sides are cut; on a large screen 1280
    // x 800 stands.
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableSize() * 9 / 10);
    resize(size);

    // Looked up once: a drag asks on every mouse move.
    auto cutFaders = std::make_shared<QHash<int, QPointer<QSlider>>>();
    // Channel and side share one integer key, twice the tag plus the side, so with sides counted 0
    // and 1 tag 3 has the keys 6 and 7. The lookup further down must use the same formula. A
    // channel without a strip for a side gets no entry.
    for (int tag = 0; tag < kChannelTagCount; ++tag) {
        for (const CutSide side : { CutSide::LowCut, CutSide::HighCut }) {
            if (const StripRow* strip = Strips::Cut(tag, side))
                cutFaders->insert(2 * tag + static_cast<int>(side),
                    Find<LMyTrackBar>(QLatin1String(strip->control.name)));
        }
    }
    // The editor gets functions instead of the objects themselves. The unit is read through the
    // member at the time of the call, so a store bound later by UseUnit is the one it edits.
    eqEditor = new EqEditor(this,
        { [this]() -> LUnitControl& { return *unit; }, [this](int tag) { return PlotOf(tag); },
            [cutFaders](int tag, CutSide side) -> QSlider* {
                // A key without an entry yields an empty QPointer, and a destroyed slider empties
                // its own, so both cases give null instead of a stale address.
                return cutFaders->value(2 * tag + static_cast<int>(side)).data();
            } });
    // Out4 is left out, as it has no plot. The slots are found by name, so this has to follow the
    // building of the pages.
    for (const int tag : { Flat::InA, Flat::InB, Flat::Out1, Flat::Out2, Flat::Out3, Flat::Out5 })
        eqEditor->BuildPage(EqSlot(tag), tag);
    // The form's caption; the language table renames some of the groups.
    for (auto* group : findChildren<TMyPEQHpLp*>())
        group->setTitle(QStringLiteral(" PEQ "));

    RefreshFromModel();
    // The captions follow every change of the language; this is the first.
    connect(&LanguageSetting::Instance(), &LanguageSetting::Changed, this, &TfmMain::ApplyCaptions);
    // Follows the plain PEQ titles so that names from the table replace them. The port watch does
    // not exist yet, which makes this first run stop before the link texts.
    ApplyCaptions();
    dialogs = std::make_unique<DialogSet>(this, Session());
    // The port typed last time is this run's choice too.
    if (const QString remembered = TfmCom::RememberedPort(); !remembered.isEmpty()) {
        // The port is put on the dialog's list as well as in the session, so that what is offered
        // and what is used agree.
        dialogs->AddNamedPort(remembered);
        Session().SetPortText(remembered);
    }
    // Comes after the dialogs have been created, as do the connections to them below.
    ConnectMenuActions();
    // Cancelling the password prompt is the user's choice, not a lost link.
    connect(dialogs->LockPassWord(), &TfmLockPassWord::cancelling, this,
        [this] { unitWork->UnlockCancelled(); });
    BuildHistory();

    // Made here but not started. From now on the pointer is set, and ApplyCaptions takes that as
    // the sign that it may also rewrite the link texts.
    tmPortWatch = new QTimer(this);
    tmPortWatch->setInterval(kPortWatchMs);
    connect(tmPortWatch, &QTimer::timeout, this, &TfmMain::EnableConnectOnceAPortIsKnown);
    connect(dialogs->Com(), &QDialog::accepted, this, &TfmMain::EnableConnectOnceAPortIsKnown);
    // A room is one unit of its own: picked, it is the one connected to.
    dialogs->Com()->UseRememberedRoomsFile();
    connect(dialogs->Com(), &TfmCom::RoomChosen, this, &TfmMain::ConnectTo);
    connect(dialogs->Com(), &TfmCom::PortChosen, this, &TfmMain::ChoosePort);
    setAcceptDrops(true); // preset and unit files
}

TfmMain::~TfmMain()
{
    // Nothing may reach this window any more, and the dialogs and boxes go
    // while the session they use still exists.
    unitWork->Shutdown();
    // Reset by hand because the members would otherwise go only after this body has ended, too
    // late for the steps that follow.
    dialogs.reset();
    // The history tells of its clearing as it goes, to a window already half gone.
    delete history;
    // Cleared so that a test of the pointer during the rest of the teardown finds no history
    // instead of a deleted one.
    history = nullptr;
    // Qt would delete these children in the base class destructor, but by then the members, the
    // session among them, are gone. The list is a copy, so deleting children while walking it is
    // fine. Children that are not windows are left to Qt.
    const QList<QWidget*> windows = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : windows) {
        if (child->isWindow())
            delete child;
    }
}

// Binds another store and brings everything that shows it into step. It uses the history without a
// test, so it may be called only once the constructor has built that.
void TfmMain::UseUnit(LUnitControl* store)
{
    unitWork->UseUnit(store);
    // Asked for again instead of taking store, which may be null to mean the session's own.
    unit = &unitWork->Unit();
    RefreshFromModel();
    // Another store is another history.
    history->clear();
    // The window's undo stack has just been emptied; the core's history starts afresh with it, so
    // that the two stay in step.
    unitWork->StartHistory();
    ShowCompareSide();
    ShowTitle();
}

Plot* TfmMain::PlotOf(int tag) const
{
    // Tested before the cast: a tag of -1 would turn into a huge unsigned index.
    if (tag < 0 || tag >= kChannelTagCount)
        return nullptr;
    return plots[static_cast<std::size_t>(tag)].get();
}

QWidget* TfmMain::EqSlot(int tag) const
{
    // Null when no widget carries the name made from this tag.
    return Find<QWidget>(QStringLiteral("eqSlot") + ChannelPart(tag));
}

void TfmMain::BuildMenus()
{
    // One table row gives a menu, an item or a separator. A set menu field opens a new menu that
    // takes the rows after it; with both menu and name null the row is a separator.
    struct ItemRow {
        const char* menu; // the menu this item opens, or null for an item
        const char* name;
        const char* text;
        bool visible;
        // Also the starting tick: a checkable item begins ticked.
        bool checkable;
    };
    // The hidden items are for service work (--service). Factory Default and
    // Level Display are shown: a technician needs both, and the first asks.
    static const ItemRow items[] = {
        { "File", nullptr, "File", true, false },
        { nullptr, "Open", "&Open", true, false },
        { nullptr, "Save", "&Save", true, false },
        { nullptr, "ExportText", "Export as Text...", true, false },
        { nullptr, "ImportText", "Import from Text...", true, false },
        { nullptr, nullptr, nullptr, true, false },
        { nullptr, "Upload", "Upload", true, false },
        { nullptr, "Download", "Download", true, false },
        { nullptr, "FactoryDefault", "Factory Default", true, false },
        { nullptr, "Backups", "Backups...", true, false },
        { nullptr, nullptr, nullptr, true, false },
        { nullptr, "ExportSheet", "Export Sheet...", true, false },
        { nullptr, nullptr, nullptr, true, false },
        { nullptr, "Connect", "Connect", true, false },
        { nullptr, nullptr, nullptr, true, false },
        { nullptr, "Exit", "Exit", true, false },
        { "Edit", nullptr, "Edit", true, false },
        { nullptr, "Undo", "Undo", true, false },
        { nullptr, "Redo", "Redo", true, false },
        { nullptr, nullptr, nullptr, true, false },
        { nullptr, "Compare", "Compare A/B", true, false },
        { nullptr, "CopyAToB", "Copy A to B", true, false },
        { nullptr, "CopyBToA", "Copy B to A", true, false },
        { nullptr, nullptr, nullptr, true, false },
        { nullptr, "RevertToUnit", "Revert to Unit", true, false },
        { "View", nullptr, "View", true, false },
        { nullptr, "StatusBar1", "Status Bar", true, true },
        { nullptr, "ToolBar1", "Tool Bar", true, true },
        { nullptr, "LevelDisplay", "Level Display", true, false },
        { nullptr, "OverlayFile", "Overlay File...", true, false },
        { nullptr, "OverlayOtherSet", "Overlay Other Set", true, false },
        { nullptr, "ClearOverlay", "Clear Overlay", true, false },
        { "Action", nullptr, "Tools", true, false },
        { nullptr, "COMSetup", "&COM Setup", true, false },
        { nullptr, "Language", "Language", true, false }, // the language menu
        { nullptr, "LockSetup", "Lock Setup", true, false },
        { nullptr, "ParameterBackup", "Parameter Backup", true, true },
        { nullptr, "ReadBackApply", "Read Back After Opening a File", true, true },
        { "Help", nullptr, "Help", true, false },
        { nullptr, "Manual", "Manual", true, false },
        { nullptr, "About1", "About", true, false },
        { nullptr, "Reverb1", "&Reverb", false, false },
        { nullptr, "Phaser1", "&Phaser", false, false },
    };
    // Still null before the first menu row, so the table has to begin with one.
    QMenu* menu = nullptr;
    for (const ItemRow& item : items) {
        if (item.menu != nullptr) {
            menu = menuBar()->addMenu(QLatin1String(item.text));
            menu->setObjectName(QLatin1String(item.menu));
            continue;
        }
        if (item.name == nullptr) {
            menu->addSeparator();
            continue;
        }
        // The one entry that is a submenu, filled from the list of languages instead of from this
        // table.
        if (qstrcmp(item.name, "Language") == 0) {
            BuildLanguageMenu(menu->addMenu(QLatin1String(item.text)));
            continue;
        }
        QAction* action = menu->addAction(QLatin1String(item.text));
        action->setObjectName(QLatin1String(item.name));
        action->setVisible(item.visible);
        action->setCheckable(item.checkable);
        // Done before any handler is connected, so the starting ticks set nothing off.
        action->setChecked(item.checkable);
    }
    // The results are used without a test for null, so a name asked for here must stand in the
    // table.
    const auto action = [this](const char* name) { return Find<QAction>(QLatin1String(name)); };
    actConnect = action("Connect");
    actParameterBackup = action("ParameterBackup");
    // An extra read of the unit, so only when asked for.
    action("ReadBackApply")->setChecked(false);
    action("Open")->setShortcut(QKeySequence::Open);
    action("Save")->setShortcut(QKeySequence::Save);
    action("Exit")->setShortcut(QKeySequence::Quit);

    action("Manual")->setShortcut(QKeySequence::HelpContents);
    connect(action("Manual"), &QAction::triggered, this, &TfmMain::ManualClick);
    // Closing goes through closeEvent, so Exit asks about unsaved work just as the window's own
    // close button does.
    connect(action("Exit"), &QAction::triggered, this, &QWidget::close);
    connect(action("ExportSheet"), &QAction::triggered, this, &TfmMain::ExportSheetClick);
    connect(action("OverlayFile"), &QAction::triggered, this, &TfmMain::OverlayFileClick);
    connect(action("ClearOverlay"), &QAction::triggered, this, &TfmMain::ClearOverlayClick);
    connect(action("OverlayOtherSet"), &QAction::triggered, this, &TfmMain::OverlayOtherSetClick);
    // triggered comes from the user's choice and not from setChecked, so code may set this tick
    // without running the handler.
    connect(actParameterBackup, &QAction::triggered, this, &TfmMain::ParameterBackupClick);
    // toggled, unlike triggered, also follows a tick set by code, so the bar and its item cannot
    // drift apart that way.
    connect(action("StatusBar1"), &QAction::toggled, this,
        [this](bool on) { statusBar()->setVisible(on); });
}

void TfmMain::BuildToolBar()
{
    QToolBar* bar = addToolBar(QString());
    // Named in the window's context menu as the View menu names it.
    FollowLanguage(bar, [bar] { bar->setWindowTitle(LoadText(30010)); });
    bar->setObjectName(QStringLiteral("tlbMain"));
    bar->setMovable(false);
    struct ButtonRow {
        const char* name;
        QStyle::StandardPixmap icon;
        const char* hint;
    };
    // QT_TR_NOOP only marks a hint for translation. The translation itself happens in the function
    // given to FollowLanguage, so it can be made anew in another language.
    static const ButtonRow buttons[] = {
        { "bnOpen", QStyle::SP_DialogOpenButton, QT_TR_NOOP("Open") },
        { "bnSave", QStyle::SP_DialogSaveButton, QT_TR_NOOP("Save") },
        { "bnConnect", QStyle::SP_DriveNetIcon, QT_TR_NOOP("Connect") },
    };
    for (const ButtonRow& b : buttons) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QLatin1String(b.name));
        button->setIcon(style()->standardIcon(b.icon));
        const char* hint = b.hint;
        FollowLanguage(button, [button, hint] { button->setToolTip(tr(hint)); });
        bar->addWidget(button);
    }
    bnConnect = Find<QToolButton>(QStringLiteral("bnConnect"));
    // Being checkable, the button has already flipped its state when bnConnectClick runs.
    bnConnect->setCheckable(true);
    connect(bnConnect, &QToolButton::clicked, this, &TfmMain::bnConnectClick);
    auto* bnOpen = Find<QToolButton>(QStringLiteral("bnOpen"));
    auto* bnSave = Find<QToolButton>(QStringLiteral("bnSave"));
    connect(bnOpen, &QToolButton::clicked, this, &TfmMain::bnOpenClick);
    connect(bnSave, &QToolButton::clicked, this, &TfmMain::bnSaveClick);
    // The menu items press the buttons, which hold the handlers.
    connect(actConnect, &QAction::triggered, bnConnect, &QToolButton::click);
    // click() acts as a press of the mouse would: a disabled button ignores it, so disabling a
    // button stops its menu item's action too.
    connect(
        Find<QAction>(QStringLiteral("Open")), &QAction::triggered, bnOpen, &QToolButton::click);
    connect(
        Find<QAction>(QStringLiteral("Save")), &QAction::triggered, bnSave, &QToolButton::click);
    connect(
        Find<QAction>(QStringLiteral("ToolBar1")), &QAction::toggled, bar, &QToolBar::setVisible);
}

void TfmMain::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbMain"));
    sbPanel0 = new QLabel(LoadText(TextId::NoUnitConnected), bar);
    sbPanel1 = new QLabel(bar);
    sbPanel2 = new QLabel(ConnectionStateText(ConnectionState::OffLine), bar);
    int n = 0;
    // The panels are numbered in this order, giving sbPanel0 to sbPanel2.
    for (QLabel* panel : { sbPanel0, sbPanel1, sbPanel2 }) {
        panel->setObjectName(QStringLiteral("sbPanel") + QString::number(n++));
        // Measured in the panel's own font: with digits 7 pixels wide the least width is 84
        // pixels.
        panel->setMinimumWidth(
            panel->fontMetrics().horizontalAdvance(QStringLiteral("0")) * kPanelDigits);
        // The first panel alone has a stretch factor and takes the spare width; the other two keep
        // to what they need.
        bar->addWidget(panel, panel == sbPanel0 ? 1 : 0);
    }
    // A long message is cut at the window's edge; it never widens the window.
    sbPanel0->setSizePolicy(QSizePolicy::Ignored, sbPanel0->sizePolicy().verticalPolicy());
}

// Makes the preset and mute groups and the compare label. The groups, labels and buttons get names
// but no text here, as texts are set through those names. The bar starts as a child of the window,
// and the constructor's layout moves it into the central widget.
QWidget* TfmMain::BuildPresetBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* gbPreset = new QGroupBox(bar);
    gbPreset->setObjectName(QStringLiteral("gbPreset"));
    auto* presetRow = new QHBoxLayout(gbPreset);
    const auto label = [&](const char* name) {
        auto* l = new QLabel(gbPreset);
        l->setObjectName(QLatin1String(name));
        presetRow->addWidget(l);
    };
    const auto box = [&](const char* name, const char* widest) {
        auto* b = new QLineEdit(gbPreset);
        b->setObjectName(QLatin1String(name));
        b->setReadOnly(true);
        // Text measured at 70 pixels gives a box of 86. The width is fixed, so a change of preset
        // does not shift the controls beside it.
        b->setFixedWidth(
            b->fontMetrics().horizontalAdvance(QLatin1String(widest)) + kPresetBoxPadding);
        presetRow->addWidget(b);
    };
    // The order of these calls is the order from left to right.
    label("lPstNum");
    box("edPresetNum", kWidestPresetNumber);
    label("lPstName");
    box("edPreset", kWidestPresetName);
    for (const char* name : { "bStore", "bRecall" }) {
        auto* button = new QPushButton(gbPreset);
        button->setObjectName(QLatin1String(name));
        presetRow->addWidget(button);
    }
    row->addWidget(gbPreset);

    auto* gbMute = new QGroupBox(bar);
    gbMute->setObjectName(QStringLiteral("gbMicMusicMute"));
    auto* muteRow = new QHBoxLayout(gbMute);
    auto* plInAMute = new QPushButton(gbMute);
    plInAMute->setObjectName(QStringLiteral("plInAMute"));
    plInAMute->setCheckable(true);
    // A least width, not a fixed one: short captions leave the button's size alone, and a longer
    // one can still widen it.
    plInAMute->setMinimumWidth(
        plInAMute->fontMetrics().horizontalAdvance(QLatin1String(kWidestMuteText)));
    connect(plInAMute, &QPushButton::clicked, this, [this] { pages->plInAMuteClick(); });
    muteRow->addWidget(plInAMute);
    row->addWidget(gbMute);
    // Which compare set is live.
    lblCompareSide = new QLabel(bar);
    lblCompareSide->setObjectName(QStringLiteral("lblCompareSide"));
    row->addWidget(lblCompareSide);
    row->addStretch();
    return bar;
}

void TfmMain::BuildLanguageMenu(QMenu* menu)
{
    menu->setObjectName(QStringLiteral("Language"));
    // An action group is exclusive by default, so ticking one language clears the tick of the one
    // before.
    auto* group = new QActionGroup(menu);
    for (const LanguageItem& item : LanguageItems()) {
        // The mnemonic follows the language the item names, not the one now in use, since each
        // name is written in its own language.
        QAction* action = menu->addAction(WithMnemonic(QString::fromUtf16(item.name),
            MnemonicOf(QLatin1String(item.objectName)), IsChinese(item.language)));
        action->setObjectName(QLatin1String(item.objectName));
        action->setCheckable(true);
        action->setChecked(item.language == CurrentLanguage());
        group->addAction(action);
        // Copied out so that the handler holds the value itself and not the loop's reference.
        const Language language = item.language;
        connect(action, &QAction::triggered, this, [this, language] { LanguageClick(language); });
    }
}

// Does not touch the captions: ApplyCaptions is connected to the setting's Changed signal. The
// choice is saved at once instead of waiting for the window to close.
void TfmMain::LanguageClick(Language language)
{
    LanguageSetting::Instance().Set(language);
    SaveSettings();
}

// Keeps the ticks right when the language was changed by something other than the menu. setChecked
// does not emit triggered, so LanguageClick is not run again from here.
void TfmMain::ShowLanguageChoice()
{
    for (const LanguageItem& item : LanguageItems()) {
        if (auto* action = Find<QAction>(QLatin1String(item.objectName)))
            action->setChecked(item.language == CurrentLanguage());
    }
}

// Writes the texts of the current language onto the named objects, then redoes the texts that
// depend on state. It also runs in the middle of construction, so parts that come later are tested
// for null first.
void TfmMain::ApplyCaptions()
{
    // An open link, on line or still being tried, can be dropped.
    const bool offersDisconnect = shownState != ConnectionState::OffLine || connectLatched;
    for (const ::Caption& caption : CaptionsFor(CurrentLanguage(), offersDisconnect))
        ApplyCaption(caption.objectName, caption.property, caption.text);
    // Applied second, so where both tables name the same object and property, this text stands.
    for (const ::Caption& caption : AddedCaptionsFor())
        ApplyCaption(caption.objectName, caption.property, caption.text);
    ShowLanguageChoice();
    ShowHelpCaptions();
    pages->SetControlHelp();
    // Both pointers must be set: the label is made with the preset bar, while the recent files
    // menu may still be missing during construction.
    if (lblCompareSide != nullptr && mnRecent != nullptr) {
        ShowCompareSide();
        RebuildRecentMenu();
    }
    // The link texts follow the language at once, not only at the next change.
    if (tmPortWatch == nullptr || shownState != ConnectionState::OffLine)
        return;
    // Reached only while off line. A lost link that has been retried shows the retry text; one not
    // yet retried shows the plain notice.
    if (LinkLostShown()) {
        if (unitWork->ReconnectAttempts() > 0)
            ShowRetryText();
        else
            ShowLinkLost(true);
    } else {
        // The panel is rewritten only if it now shows the no-unit text in one of the languages, so
        // a different message there survives the change. Once replaced, the text may match again
        // at the current language, which just sets the same text.
        for (const LanguageItem& other : LanguageItems()) {
            if (sbPanel0->text() == LoadText(TextId::NoUnitConnected, other.language))
                sbPanel0->setText(LoadText(TextId::NoUnitConnected));
        }
    }
}

// Sets one caption on the object of that name. The tables may name objects this window lacks;
// those rows are passed over.
void TfmMain::ApplyCaption(const QString& objectName, CaptionProperty property, const QString& text)
{
    QObject* target = Find<QObject>(objectName);
    if (target == nullptr)
        return; // e.g. a PEQ group that this build does not carry
    if (property == CaptionProperty::TabText) {
        if (auto* page = qobject_cast<QWidget*>(target)) {
            // A tab's text belongs to the tab widget and is reached by index. A page that is not
            // in the tabs gives -1 and is skipped.
            const int index = pages->Tabs()->indexOf(page);
            if (index >= 0)
                pages->Tabs()->setTabText(index, text);
        }
        return;
    }
    // Menus and their items are reached with Alt and a letter in either language.
    const QString shown
        = qobject_cast<QMenu*>(target) != nullptr || qobject_cast<QAction*>(target) != nullptr
        ? WithMnemonic(text, MnemonicOf(objectName), IsChinese(CurrentLanguage()))
        : text;
    // Panel titles are group boxes here; labels take a title as their text.
    const char* name = property == CaptionProperty::Title ? "title" : "text";
    // QLabel has no title property, so a title meant for a label goes to its text.
    if (property == CaptionProperty::Title && qobject_cast<QLabel*>(target) != nullptr)
        name = "text";
    // Tested first because setProperty with an unknown name would quietly add a dynamic property
    // to the object and show nothing.
    if (target->metaObject()->indexOfProperty(name) >= 0)
        target->setProperty(name, shown);
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    // Asked before anything is saved or shut down, so a cancelled close leaves the link and the
    // settings as they were.
    if (!MaySetAsideWork()) {
        event->ignore();
        return;
    }
    SaveSettings();
    // The unit is told goodbye while the window can still be seen going.
    Session().Shutdown();
    QMainWindow::closeEvent(event);
}

// An event that the pages answer with a tooltip ends here; the others take the normal way. The
// test of pages covers events that come before the pages exist.
bool TfmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (pages && pages->ShowToolTip(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// A name without a box is ignored, so callers need not check that it exists.
void TfmMain::SetBoxText(const QString& name, const QString& text)
{
    if (auto* box = Find<QLineEdit>(name))
        box->setText(text);
}

// A missing box reads the same as an empty one, so an empty result does not show that the box is
// there.
QString TfmMain::BoxText(const QString& name) const
{
    const auto* box = Find<QLineEdit>(name);
    return box != nullptr ? box->text() : QString();
}
