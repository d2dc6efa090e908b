#include "ui/dialogs/TfmCom.h"

#include "editor/Language.h"
#include "link/NetworkPort.h"
#include "link/PortList.h"
#include "workflow/UnitActions.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>
#include <QVariant>

namespace {

constexpr char kOtherPortKey[] = "ComSetup/OtherPort";
constexpr char kRoomsFileKey[] = "ComSetup/RoomsFile";
// A room's button carries its port; a local port's button is its own text.
constexpr char kRoomPort[] = "roomPort";

QString ButtonPort(const QAbstractButton* button)
{
    const QVariant room = button->property(kRoomPort);
    return room.isValid() ? room.toString() : button->text();
}

void RemoveRoomButtons(QButtonGroup* group)
{
    for (QAbstractButton* button : group->buttons()) {
        if (!button->property(kRoomPort).isValid())
            continue;
        group->removeButton(button);
        // Out of the tree at once; deleted when the event loop comes round.
        button->setParent(nullptr);
        button->deleteLater();
    }
}

// A name such as ttyUSB0 or pts/7 is one of /dev; a device server's address stays as typed.
QString DevicePath(const QString& typed)
{
    const QString name = typed.trimmed();
    return name.isEmpty() || name.startsWith(u'/') || IsNetworkPortName(name)
        ? name
        : QStringLiteral("/dev/") + name;
}

} // namespace

TfmCom::TfmCom(QWidget* parent, UnitActions& actions)
    : QDialog(parent)
    , actions(actions)
{
    setObjectName(QStringLiteral("TfmCom"));
    FollowLanguage(this, [this] { setWindowTitle(tr("COM Setup")); });

    rdCOM = new QGroupBox(this);
    FollowLanguage(rdCOM, [this] { rdCOM->setTitle(tr("COM Port")); });
    rdCOM->setObjectName(QStringLiteral("rdCOM"));
    rdCOMLayout = new QVBoxLayout(rdCOM);
    rdCOMGroup = new QButtonGroup(this);
    // A typed port wins on OK, so picking a listed one gives up the typed one.
    connect(rdCOMGroup, &QButtonGroup::buttonClicked, this, [this] { edPort->clear(); });

    grpRooms = new QGroupBox(this);
    FollowLanguage(grpRooms, [this] { grpRooms->setTitle(tr("Rooms")); });
    grpRooms->setObjectName(QStringLiteral("grpRooms"));
    grpRoomsLayout = new QVBoxLayout(grpRooms);
    grpRooms->hide();

    edPort = new QLineEdit(this);
    edPort->setObjectName(QStringLiteral("edPort"));
    edPort->setPlaceholderText(QStringLiteral("/dev/pts/3, rfc2217://HOST:PORT"));
    edPort->setText(RememberedPort());
    // A typed port wins on OK, so typing one gives up the listed choice:
    // the dialog shows the one port OK will take.
    connect(edPort, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.trimmed().isEmpty())
            return;
        if (QAbstractButton* checked = rdCOMGroup->checkedButton()) {
            rdCOMGroup->setExclusive(false);
            checked->setChecked(false);
            rdCOMGroup->setExclusive(true);
        }
    });
    auto* other = new QFormLayout;
    auto* otherLabel = new QLabel(this);
    FollowLanguage(otherLabel, [otherLabel] { otherLabel->setText(tr("Other port:")); });
    other->addRow(otherLabel, edPort);

    btnOK = new QPushButton(this);
    FollowLanguage(btnOK, [this] { btnOK->setText(tr("OK")); });
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    bnCancel = new QPushButton(this);
    FollowLanguage(bnCancel, [this] { bnCancel->setText(tr("Cancel")); });
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    bnCancel->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(btnOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(bnCancel, QDialogButtonBox::RejectRole);
    connect(btnOK, &QPushButton::clicked, this, &TfmCom::btnOKClick);
    connect(bnCancel, &QPushButton::clicked, this, &TfmCom::bnCancelClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rdCOM);
    layout->addWidget(grpRooms);
    layout->addLayout(other);
    layout->addWidget(buttons);
}

void TfmCom::LoadPorts(const QStringList& offered)
{
    if (offered != ports) {
        // The rooms' buttons stay; the local ports' rows are made anew.
        for (QAbstractButton* button : rdCOMGroup->buttons()) {
            if (!button->property(kRoomPort).isValid())
                rdCOMGroup->removeButton(button);
        }
        for (QWidget* row : portRows) {
            // Out of the tree at once; deleted when the event loop comes round.
            row->setParent(nullptr);
            row->deleteLater();
        }
        portRows.clear();
        const QStringList details = DescribePorts(offered);
        for (qsizetype i = 0; i < offered.size(); ++i)
            AddPortRow(offered[i], details[i]);
    }
    ports = offered;
    if (ports.isEmpty())
        return;
    QAbstractButton* current = ButtonFor(actions.PortText());
    if (current == nullptr && !edPort->text().trimmed().isEmpty()) {
        // The typed port is the choice: no listed one beside it.
        if (QAbstractButton* checked = rdCOMGroup->checkedButton()) {
            rdCOMGroup->setExclusive(false);
            checked->setChecked(false);
            rdCOMGroup->setExclusive(true);
        }
    } else {
        (current != nullptr ? current : ButtonFor(ports.first()))->setChecked(true);
    }
    if (actions.PortText().isEmpty())
        actions.SetPortText(ports.first());
}

QAbstractButton* TfmCom::ButtonFor(const QString& port) const
{
    for (QAbstractButton* button : rdCOMGroup->buttons()) {
        if (ButtonPort(button) == port)
            return button;
    }
    return nullptr;
}

// The path is the button's text, so the choice reads back as it is; what the system
// knows of the adapter stands beside it.
void TfmCom::AddPortRow(const QString& port, const QString& details)
{
    auto* row = new QWidget(rdCOM);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* radio = new QRadioButton(port, row);
    rowLayout->addWidget(radio);
    auto* info = new QLabel(details, row);
    info->setObjectName(QStringLiteral("lblPortInfo"));
    info->setEnabled(false); // greyed: it describes, it is not a choice
    rowLayout->addWidget(info, 1);
    rdCOMLayout->addWidget(row);
    rdCOMGroup->addButton(radio);
    portRows.append(row);
}

QString TfmCom::SelectedPort() const
{
    const QAbstractButton* checked = rdCOMGroup->checkedButton();
    return checked ? ButtonPort(checked) : QString();
}

void TfmCom::LoadRooms(const QList<Room>& list)
{
    RemoveRoomButtons(rdCOMGroup);
    rooms = list;
    for (const Room& room : rooms) {
        auto* radio = new QRadioButton(room.name, grpRooms);
        radio->setProperty(kRoomPort, room.port);
        radio->setToolTip(room.port);
        grpRoomsLayout->addWidget(radio);
        rdCOMGroup->addButton(radio);
    }
    grpRooms->setVisible(!rooms.isEmpty());
    if (QAbstractButton* current = ButtonFor(actions.PortText()))
        current->setChecked(true);
}

QStringList TfmCom::UseRoomsFile(const QString& path)
{
    const RoomsFile file = ReadRoomsFile(path);
    if (!file.ok)
        return file.problems;
    // The next run may start elsewhere.
    QSettings().setValue(QLatin1String(kRoomsFileKey), QFileInfo(path).absoluteFilePath());
    LoadRooms(file.rooms);
    return {};
}

void TfmCom::UseRememberedRoomsFile()
{
    const QString path = RememberedRoomsFile();
    if (path.isEmpty())
        return;
    const RoomsFile file = ReadRoomsFile(path);
    if (file.ok)
        LoadRooms(file.rooms);
}

QString TfmCom::RememberedRoomsFile()
{
    return QSettings().value(QLatin1String(kRoomsFileKey)).toString();
}

QString TfmCom::RememberedPort()
{
    return QSettings().value(QLatin1String(kOtherPortKey)).toString();
}

void TfmCom::RememberPort(const QString& path)
{
    QSettings settings;
    if (path.isEmpty())
        settings.remove(QLatin1String(kOtherPortKey));
    else
        settings.setValue(QLatin1String(kOtherPortKey), path);
}

QString TfmCom::RoomName(const QString& port) const
{
    for (const Room& room : rooms) {
        if (room.port == port)
            return room.name;
    }
    return QString();
}

void TfmCom::btnOKClick()
{
    const QString typed = DevicePath(edPort->text());
    RememberPort(typed);
    if (!typed.isEmpty()) {
        actions.SetPortText(typed);
        emit PortNamed(typed);
        emit PortChosen(typed);
        // Kept in the box, as it is for the next run.
        edPort->setText(typed);
    } else if (const QString port = SelectedPort(); !port.isEmpty()) {
        actions.SetPortText(port);
        emit PortChosen(port);
        const QAbstractButton* checked = rdCOMGroup->checkedButton();
        if (checked->property(kRoomPort).isValid())
            emit RoomChosen(port);
    }
    accept();
}

void TfmCom::bnCancelClick()
{
    edPort->setText(RememberedPort());
    reject();
}
