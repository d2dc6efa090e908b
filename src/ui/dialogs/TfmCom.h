#pragma once

// The port dialog: the system's serial ports as a radio group, each with its
// description and serial number, the rooms of a rooms file by name, plus a
// field for any other device path (a pseudo-terminal, an unlisted adapter) or
// a device server's address. The choice is the port the next connection opens.

#include "link/RoomsFile.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class UnitActions;
class QAbstractButton;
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

    TfmCom(QWidget* parent, UnitActions& actions);

    // Offers ports (in scan order) and selects the session's port if it is
    // among them, else the first; an empty port text takes the first.
    void LoadPorts(const QStringList& ports);
    bool HasPorts() const { return !ports.isEmpty(); }
    QStringList Ports() const { return ports; }
    // The radio choice (a room's port for a room); empty when none.
    QString SelectedPort() const;

    // Lists the rooms of a rooms file beside the ports and remembers the
    // file for the next run. A bad file changes nothing and returns its
    // problems.
    QStringList UseRoomsFile(const QString& path);
    // The rooms file of the last run, listed again; nothing when there is
    // none or it no longer reads.
    void UseRememberedRoomsFile();
    static QString RememberedRoomsFile();
    QList<Room> Rooms() const { return rooms; }
    // The name of the room on port; empty when no room is.
    QString RoomName(const QString& port) const;
    // The other-port path last confirmed with OK, kept across runs; empty
    // when none.
    static QString RememberedPort();

    void btnOKClick();
    void bnCancelClick();

signals:
    // The user typed a port of their own; it is offered to later scans too.
    void PortNamed(const QString& path);
    // The user picked a room: its unit is the one to connect to.
    void RoomChosen(const QString& port);
    // OK with a port: typed, a room's or a listed one. Connect tries it.
    void PortChosen(const QString& port);

private:
    static void RememberPort(const QString& path);
    void LoadRooms(const QList<Room>& list);
    // The radio button that stands for port, room or local; null when none.
    QAbstractButton* ButtonFor(const QString& port) const;
    void AddPortRow(const QString& port, const QString& details);

    UnitActions& actions;
    QStringList ports;
    QList<Room> rooms;
    QList<QWidget*> portRows;
    QGroupBox* rdCOM = nullptr;
    QGroupBox* grpRooms = nullptr;
    QVBoxLayout* grpRoomsLayout = nullptr;
    QVBoxLayout* rdCOMLayout = nullptr;
    QButtonGroup* rdCOMGroup = nullptr;
    QLineEdit* edPort = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* bnCancel = nullptr;
};
