// The desktop editor: parses its command line, then creates the main window
// and runs until it closes.

#include "editor/TfmMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

namespace {

QStringList Arguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("tunsora-editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION_STRING));
    QCoreApplication::setOrganizationName(QStringLiteral("Tunsora"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("4 CH Digital Tunsora Editor"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Editor for the four-channel KTV vocal and music processor."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption demoOption(QStringLiteral("demo"),
        QStringLiteral("Offer a built-in software processor to connect to."));
    parser.addOption(demoOption);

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
    // --demo is accepted; the built-in processor arrives with the session.
    TfmMain window;
    window.show();
    return app.exec();
}
