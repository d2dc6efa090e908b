#pragma once

// The port dialog: the system's serial ports as a radio group, each with its
// description and serial number, plus a field for any other device path (a
// pseudo-terminal, an unlisted adapter) or a device server's address. The
// choice becomes the port text of the session.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class DeviceSession;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class TfmCom : public QDialog {
    Q_OBJECT
public:
    // What the main window shows when the system has no serial port at all.
    static constexpr char kNoPortText[] = "USB Hardware Error!! \n Enter Demo Mode.";

    TfmCom(QWidget* parent, DeviceSession& session);

    // Offers ports (in scan order) and selects the session's port if it is
    // among them, else the first; an empty port text takes the first.
    void LoadPorts(const QStringList& ports);
    bool HasPorts() const { return !ports.isEmpty(); }
    QStringList Ports() const { return ports; }
    // The radio choice; empty when none.
    QString SelectedPort() const;
    // The other-port path last confirmed with OK, kept across runs; empty
    // when none.
    static QString RememberedPort();

    void btnOKClick();
    void bnCancelClick();

signals:
    // The user typed a port of their own; it is offered to later scans too.
    void PortNamed(const QString& path);

private:
    static void RememberPort(const QString& path);
    void AddPortRow(const QString& port, const QString& details);

    DeviceSession& session;
    QStringList ports;
    QList<QWidget*> portRows;
    QGroupBox* rdCOM = nullptr;
    QVBoxLayout* rdCOMLayout = nullptr;
    QButtonGroup* rdCOMGroup = nullptr;
    QLineEdit* edPort = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* bnCancel = nullptr;
};
