// The desktop editor: parses its command line, starts the simulated unit of
// --demo, creates the main window and its dialogs and runs until it closes.

#include "editor/StringTable.h"
#include "link/ServiceTransport.h"
#include "sim/SimServer.h"
#include "ui/dialogs/TfmDoctor.h"
#include "ui/main/Screenshots.h"
#include "ui/main/TfmMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QStringList>
#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

QStringList Arguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// Runs its action once the main window's first paint has been handled, so
// that slow start-up work (listing the system's ports) waits until the window
// is up. With TUNSORA_REPORT_FIRST_PAINT set it also prints that moment on
// the monotonic clock to stderr, for the start-up benchmark.
class AfterFirstPaint : public QObject {
public:
    explicit AfterFirstPaint(std::function<void()> then)
        : then(std::move(then))
        , report(qEnvironmentVariableIsSet("TUNSORA_REPORT_FIRST_PAINT"))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done) {
            done = true;
            watched->removeEventFilter(this);
            // Queued: runs once the paint and its flush are done.
            QTimer::singleShot(0, this, [this] {
                if (report) {
                    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count();
                    std::fprintf(stderr, "first-paint %lld\n", static_cast<long long>(ns));
                    std::fflush(stderr);
                }
                if (then)
                    then();
            });
        }
        return false;
    }

private:
    std::function<void()> then;
    bool report;
    bool done = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("tunsora-editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION_STRING));
    QCoreApplication::setOrganizationName(QStringLiteral("Tunsora"));
    // No display name: Qt would append it to every window title, and the
    // main window's title is fixed as it stands.

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Editor for the four-channel KTV vocal and music processor."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption demoOption(QStringLiteral("demo"),
        QStringLiteral("Start a simulated unit and offer it as the first port, so that Connect "
                       "finds it."));
    const QCommandLineOption serviceOption(QStringLiteral("service"),
        QStringLiteral("Show the Help menu items of the Reverb and Phaser service windows."));
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Connect to the unit on this port (a system port name, any device "
                       "path, a device server as tcp://HOST:PORT or rfc2217://HOST:PORT, or a "
                       "room through the venue service as tunsora://HOST:PORT/ROOM) at start."),
        QStringLiteral("PATH"));
    const QCommandLineOption tokenFileOption(QStringLiteral("token-file"),
        QStringLiteral("tunsora:// ports: the service's token is in this file (default "
                       "$TUNSORA_TOKEN_FILE, then the service's own token file here)."),
        QStringLiteral("FILE"));
    const QCommandLineOption roomsOption(QStringLiteral("rooms"),
        QStringLiteral("List the rooms of this rooms file in COM Setup (remembered for the next "
                       "run)."),
        QStringLiteral("FILE"));
    const QCommandLineOption screenshotsOption(QStringLiteral("screenshots"),
        QStringLiteral("With --demo: save the README's pictures into FOLDER and quit."),
        QStringLiteral("FOLDER"));
    parser.addOption(demoOption);
    parser.addOption(screenshotsOption);
    parser.addOption(portOption);
    parser.addOption(tokenFileOption);
    parser.addOption(roomsOption);
    parser.addOption(serviceOption);
    // What the desktop hands over when a preset file is opened from it.
    parser.addPositionalArgument(QStringLiteral("file"),
        QStringLiteral("A preset file (.prs) to open."), QStringLiteral("[FILE.prs]"));

    // --help and --version must work without a display, so they are answered
    // before the window system is touched; the rest waits for QApplication,
    // which takes its own options (-platform, -style) first.
    parser.parse(Arguments(argc, argv));
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        QTextStream(stdout) << parser.helpText().replace(
            QStringLiteral("<executable_name>"), QCoreApplication::applicationName());
        return 0;
    }
    if (parser.isSet(versionOption)) {
        QTextStream(stdout) << QCoreApplication::applicationName() << ' '
                            << QCoreApplication::applicationVersion() << Qt::endl;
        return 0;
    }

    QApplication app(argc, argv);
    parser.process(app);
    // The link reads the file when it opens a tunsora:// port.
    if (parser.isSet(tokenFileOption))
        qputenv(kServiceTokenFileVariable, QFile::encodeName(parser.value(tokenFileOption)));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tunsora-editor"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tunsora-editor")));

    // Outlives the window, whose session may still be talking to it.
    std::unique_ptr<SimServer> demoUnit;
    QString demoError;
    if (parser.isSet(demoOption)) {
        demoUnit = std::make_unique<SimServer>();
        if (!demoUnit->Start(&demoError)) {
            QTextStream(stderr) << "tunsora-editor: cannot start the simulated unit: " << demoError
                                << Qt::endl;
            demoUnit.reset();
        }
    }

    // Loaded before any window is made; the user's kept choice follows
    // with the other settings.
    LanguageSetting::Instance().Set(kStartLanguage);
    // The window creates its dialogs right after itself, in their order.
    TfmMain window;
    if (parser.isSet(roomsOption) && !window.UseRoomsFile(parser.value(roomsOption)))
        QTextStream(stderr) << "tunsora-editor: the rooms file " << parser.value(roomsOption)
                            << " cannot be used" << Qt::endl;
    if (demoUnit) {
        window.OfferPorts({ demoUnit->SlavePath() });
        window.SetTransientPort(demoUnit->SlavePath());
    }
    window.SetServiceMode(parser.isSet(serviceOption));
    if (parser.isSet(screenshotsOption))
        window.SetKeepsSettings(false);
    else
        window.RestoreSettings();
    // Listing the system's ports takes a while; the window is up first.
    const bool listPorts = !(parser.isSet(demoOption) && !demoUnit) && !parser.isSet(portOption);
    AfterFirstPaint firstPaint([&window, listPorts] {
        if (listPorts)
            window.CheckPortsAtStart();
    });
    window.installEventFilter(&firstPaint);
    window.show();
    if (parser.isSet(screenshotsOption)) {
        if (!demoUnit) {
            QTextStream(stderr) << "tunsora-editor: --screenshots needs --demo" << Qt::endl;
            return 1;
        }
        LanguageSetting::Instance().Set(Language::English);
        TakeScreenshots(window, demoUnit->SlavePath(), parser.value(screenshotsOption),
            [](const QString& failure) {
                if (!failure.isEmpty())
                    QTextStream(stderr) << "tunsora-editor: " << failure << Qt::endl;
                QCoreApplication::exit(failure.isEmpty() ? 0 : 1);
            });
        return app.exec();
    }
    if (parser.isSet(demoOption) && !demoUnit)
        window.ShowMessage(QStringLiteral("The simulated unit could not be started."), demoError);
    else if (parser.isSet(portOption))
        window.ConnectTo(parser.value(portOption));
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty() && files.first().endsWith(QLatin1String(".prs"), Qt::CaseInsensitive))
        window.OpenPresetPath(files.first());
    return app.exec();
}
