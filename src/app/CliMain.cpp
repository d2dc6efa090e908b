#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tunsora-cli");
    QCoreApplication::setApplicationVersion(PROJECT_VERSION_STRING);
    QCommandLineParser parser;
    parser.setApplicationDescription("Reads, writes and shows presets of the processor.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    return 0;
}
