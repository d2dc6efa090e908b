/*
 * Builds the port list from two sources. The SERIALCOMM registry key decides which ports exist,
 * and the device manager's friendly names only add descriptions, matched by port name. A port
 * without a friendly name is still listed, with an empty description.
 */
#include "link/SystemPorts.h"

#include <QHash>

#include <string>

#include <windows.h>
// After windows.h.
#include <devguid.h>
#include <setupapi.h>

namespace {

// COM3 -> "USB Serial Port (COM3)" from the device manager's list, where the system
// has one (Wine does not always).
QHash<QString, QString> FriendlyNames()
{
    QHash<QString, QString> names;
    const HDEVINFO devices
        = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    // An empty table only costs the descriptions.
    if (devices == INVALID_HANDLE_VALUE)
        return names;
    SP_DEVINFO_DATA device {};
    // Windows checks this size to know the structure's version, so it must be set before the first
    // call.
    device.cbSize = sizeof device;
    for (DWORD index = 0; ::SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        const HKEY key = ::SetupDiOpenDevRegKey(
            devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
        if (key == INVALID_HANDLE_VALUE)
            continue;
        wchar_t portName[64] = {};
        // One character is held back from the zeroed buffer, so the text ends in a zero even if
        // the registry data has none: 128 - 2 = 126 bytes are offered.
        DWORD size = sizeof portName - sizeof(wchar_t);
        DWORD type = 0;
        const bool named = ::RegQueryValueExW(key, L"PortName", nullptr, &type,
                               reinterpret_cast<BYTE*>(portName), &size)
                == ERROR_SUCCESS
            && type == REG_SZ;
        ::RegCloseKey(key);
        wchar_t friendly[256] = {};
        if (named
            && ::SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr,
                reinterpret_cast<BYTE*>(friendly), sizeof friendly - sizeof(wchar_t), nullptr))
            names.insert(QString::fromWCharArray(portName), QString::fromWCharArray(friendly));
    }
    ::SetupDiDestroyDeviceInfoList(devices);
    return names;
}

} // namespace

// Every COM port a driver has announced is a value under SERIALCOMM: the device's
// name, and the port's name as its data.
QList<SystemPort> SystemSerialPorts()
{
    QList<SystemPort> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(
            HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key)
        != ERROR_SUCCESS)
        return ports;
    const QHash<QString, QString> friendly = FriendlyNames();
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        // Both sizes are overwritten by each call, so they are set anew every round. This one
        // counts characters, dataSize counts bytes.
        DWORD nameLength = 256;
        wchar_t data[64] = {};
        DWORD dataSize = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LONG result = ::RegEnumValueW(key, index, valueName, &nameLength, nullptr, &type,
            reinterpret_cast<BYTE*>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS || type != REG_SZ)
            continue;
        const QString port = QString::fromWCharArray(data);
        ports.append({ port, friendly.value(port), QString() });
    }
    ::RegCloseKey(key);
    return ports;
}

QString SerialPortPath(const QString& name)
{
    return name;
}
