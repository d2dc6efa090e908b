/*
 * Connects the editor to a port, waits by polling until it is on line, then saves a series of PNG
 * pictures. Steps return an empty text for success, and the first failure skips the remaining
 * pictures and goes to the caller's callback. One shared Shot travels through the timer callbacks
 * and keeps the folder, clock and callback alive between them. The window is held by reference and
 * must outlive the run.
 */
#include "ui/main/Screenshots.h"

#include "editor/StringTable.h"
#include "paint/RoomSheet.h"
#include "ui/dialogs/DialogSet.h"
#include "ui/dialogs/TfmCom.h"
#include "ui/dialogs/TfmLevel.h"
#include "ui/main/TfmMain.h"
#include "unit/ChannelIndex.h"
#include "unit/UnitStatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QTabWidget>
#include <QTimer>

#include <memory>

namespace {

constexpr int kPollMs = 100;
constexpr QSize kWindowSize(1280, 900);
constexpr int kConnectLimitMs = 15000;
// Long enough for the meter to show a few answers.
constexpr int kLevelSettleMs = 1500;
constexpr double kSheetScale = 2.0; // pixels a point

// poll is the window's child and stays null when the folder cannot be made; Finish needs it set.
struct Shot {
    TfmMain& window;
    QString folder;
    std::function<void(QString)> done;
    QElapsedTimer clock;
    QTimer* poll = nullptr;
};

// Returns an empty text on success. A grab that gave no picture is reported like a failed write.
QString Save(const QPixmap& picture, const QString& path)
{
    if (picture.isNull() || !picture.save(path, "PNG"))
        return QStringLiteral("cannot write ") + path;
    return QString();
}

// With the tab control or the page not found, the page in front stays there, and a picture taken
// next would show that one. processEvents also runs timers and other waiting events, so callers
// must be ready for them.
void ShowPage(TfmMain& window, const char* page)
{
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("pcMain"));
    auto* widget = window.findChild<QWidget*>(QLatin1String(page));
    if (tabs != nullptr && widget != nullptr)
        tabs->setCurrentWidget(widget);
    // A page shown for the first time lays itself out in steps (the plot
    // beside its table only once the page has its width): let them all run.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// A presence boost, a notch and the low cut: a curve with a shape.
void ShapeMicCurve(TfmMain& window)
{
    LUnitControl& unit = window.Unit();
    unit.SetBand(Channel::InA, 2, Band { 16, 120, 40, 0 }, false);
    unit.SetBand(Channel::InA, 5, Band { 34, 210, 20, 0 }, false);
    unit.SetBand(Channel::InA, 7, Band { 8, 250, 60, 0 }, false);
    unit.SetLowCut(Channel::InA, 8, 60);
    // The bands were set on the unit, not through the controls, so the pages are refreshed before
    // they are grabbed.
    window.RefreshFromModel();
}

// Renders only the first page of a sheet with one section, made from the unit's present record.
QString SaveSheetPage(TfmMain& window, const QString& path)
{
    SheetInfo info;
    info.source = QStringLiteral("demo room");
    info.unitVersion = window.Session().VersionText().trimmed();
    info.date = QDate::currentDate();
    info.language = CurrentLanguage();
    SheetSection section;
    section.record = window.Unit().Record();
    if (const auto* number = window.findChild<QLineEdit*>(QStringLiteral("edPresetNum")))
        section.slot = number->text().trimmed();
    info.sections.push_back(section);
    const RoomSheet sheet(info);
    const QSizeF points = sheet.PageSize();
    // Two pixels a point: a page of 595 by 842 points becomes 1190 by 1684 pixels. The painter is
    // scaled alike, so PaintPage still works in points.
    QImage page((points * kSheetScale).toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(kSheetScale, kSheetScale);
    sheet.PaintPage(painter, 0);
    // Painting has to be finished before the image is written.
    painter.end();
    return page.save(path, "PNG") ? QString() : QStringLiteral("cannot write ") + path;
}

struct PageShot {
    const char* page;
    const char* file;
};

// Object names of the tab pages with the file each is saved to. A changed object name must be
// changed here too, or the file gets the picture of the page before it.
const PageShot kPageShots[] = {
    { "tsPreset", "page-gain.png" },
    { "tsMic", "page-mic.png" },
    { "tsMusic", "page-music.png" },
    { "tsMain", "page-lr.png" },
    { "tsCenter", "page-center.png" },
    { "tsSubwoofer", "page-woofer.png" },
    { "tsEffect", "page-effect.png" },
};

// Ends a run that has its timer. deleteLater matters because this can be called from the timer's
// own callback, which must return before the timer goes.
void Finish(const std::shared_ptr<Shot>& shot, const QString& failure)
{
    shot->poll->stop();
    shot->poll->deleteLater();
    shot->done(failure);
}

// Runs with the poll timer stopped. The microphone page is brought back after the loop because the
// Chinese picture is taken of whatever page is then in front.
void TakeAll(const std::shared_ptr<Shot>& shot)
{
    TfmMain& window = shot->window;
    const QDir folder(shot->folder);
    // The editor's own preferred size, whatever the screen.
    window.resize(kWindowSize);
    ShapeMicCurve(window);
    QString failure;
    ShowPage(window, "tsPreset");
    failure = Save(window.grab(), folder.filePath(QStringLiteral("gain-page.png")));
    ShowPage(window, "tsMic");
    if (failure.isEmpty())
        failure = Save(window.grab(), folder.filePath(QStringLiteral("mic-equaliser.png")));
    // Every page for the manual, the Gain page included.
    for (const PageShot& page : kPageShots) {
        if (!failure.isEmpty())
            break;
        ShowPage(window, page.page);
        failure = Save(window.grab(), folder.filePath(QLatin1String(page.file)));
    }
    ShowPage(window, "tsMic");
    if (failure.isEmpty()) {
        // The dialog may not have been shown yet, so it is given its proper size before the grab.
        QWidget* com = window.Dialogs()->Com();
        com->adjustSize();
        failure = Save(com->grab(), folder.filePath(QStringLiteral("com-setup.png")));
    }
    if (failure.isEmpty())
        failure = SaveSheetPage(window, folder.filePath(QStringLiteral("room-sheet.png")));
    // The same page as a user of Simplified Chinese sees it.
    LanguageSetting::Instance().Set(Language::Simplified);
    if (failure.isEmpty())
        failure = Save(window.grab(), folder.filePath(QStringLiteral("mic-equaliser-zh-hans.png")));
    // Runs after a failure too, so the editor is left in English either way.
    LanguageSetting::Instance().Set(Language::English);
    if (!failure.isEmpty()) {
        Finish(shot, failure);
        return;
    }
    window.Dialogs()->OpenLevel();
    // Waits without blocking, so the meter can go on receiving. The poll timer is the context: if
    // it is deleted with the window, this callback does not run.
    QTimer::singleShot(kLevelSettleMs, shot->poll, [shot] {
        TfmLevel* level = shot->window.Dialogs()->Level();
        const QString saved
            = Save(level->grab(), QDir(shot->folder).filePath(QStringLiteral("level-meter.png")));
        level->hide();
        Finish(shot, saved);
    });
}

} // namespace

void TakeScreenshots(
    TfmMain& window, const QString& port, const QString& folder, std::function<void(QString)> done)
{
    // Shared because the callbacks run after this function has returned.
    auto shot = std::make_shared<Shot>(Shot { window, folder, std::move(done), {}, nullptr });
    if (!QDir().mkpath(folder)) {
        // Told from the event loop, which may not be running yet.
        QTimer::singleShot(
            0, &window, [shot] { shot->done(QStringLiteral("cannot make ") + shot->folder); });
        return;
    }
    shot->poll = new QTimer(&window);
    shot->clock.start();
    window.ConnectTo(port);
    QObject::connect(shot->poll, &QTimer::timeout, shot->poll, [shot] {
        if (shot->window.CurrentLinkState() == ConnectionState::OnLine) {
            // Stopped first, since TakeAll runs the event loop through ShowPage and another tick
            // would start a second round of pictures inside the first.
            shot->poll->stop();
            TakeAll(shot);
        } else if (shot->clock.elapsed() > kConnectLimitMs) {
            Finish(shot, QStringLiteral("the demo unit did not answer"));
        }
    });
    // At one look every 100 ms, the run is given up at the first look past 15 seconds, after about
    // 150 of them.
    shot->poll->start(kPollMs);
}
