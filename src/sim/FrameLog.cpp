#include "sim/FrameLog.h"

#include "protocol/Commands.h"

#include <QStringList>

#include <algorithm>

const char* HostCommandLogName(std::uint8_t code)
{
    switch (code) {
    case Cmd::Identify: return "IDENTIFY";
    case Cmd::EndLink: return "END LINK";
    case Cmd::Poll: return "POLL";
    case Cmd::VersionQuery: return "VERSION QUERY";
    case Cmd::PresetNumberQuery: return "PRESET NUMBER QUERY";
    case Cmd::Recall: return "RECALL";
    case Cmd::Store: return "STORE";
    case Cmd::StoredFlagsQuery: return "SAVE FLAG QUERY";
    case Cmd::FactoryReset: return "FACTORY DEFAULT";
    case Cmd::SelectStored: return "SELECT PRESET";
    case Cmd::ReadWorkingBlock: return "READ PRESET DATA";
    case Cmd::ReadStoredBlock: return "READ ROM DATA";
    case Cmd::ReadName: return "READ PRESET NAME";
    case Cmd::LockParamQuery: return "LOCK PARAM QUERY";
    case Cmd::LevelQuery: return "LEVEL QUERY";
    case Cmd::LimitFlagQuery: return "LIMIT FLAG QUERY";
    case Cmd::ParameterBackup: return "PARAMETER BACKUP";
    case Cmd::LonagAllpass: return "CM_MCS_LONAG_ALLPASS";
    case Cmd::DspThousand: return "CM_MCS_DSP_THOUSAND";
    case Cmd::Download: return "CM_MCS_DOWNLOAD";
    case Cmd::PresetName: return "CM_MCS_PRESETNAME";
    case Cmd::InSel: return "CM_MCS_IN_SEL";
    case Cmd::PassSubmit: return "CM_MCS_PASS_SUBMIT";
    case Cmd::SetLock: return "CM_MCS_SET_LOCK";
    case Cmd::Comp: return "CM_MCS_COMP";
    case Cmd::LowPass: return "CM_MCS_LOW_PASS";
    case Cmd::HighPass: return "CM_MCS_HIGH_PASS";
    case Cmd::Peq: return "CM_MCS_PEQ";
    case Cmd::Gain: return "CM_MCS_GAIN";
    case Cmd::Mute: return "CM_MCS_MUTE";
    case Cmd::Polarity: return "CM_MCS_POLARITY";
    case Cmd::Limit: return "CM_MCS_LIMIT";
    case Cmd::Delay: return "CM_MCS_DELAY";
    case Cmd::Echo: return "CM_MCS_ECHO";
    case Cmd::Rvb: return "CM_MCS_RVB";
    case Cmd::Agc: return "CM_MCS_AGC";
    case Cmd::Bal: return "CM_MCS_BAL";
    case Cmd::RvbPredly: return "CM_MCS_RVB_PREDLY";
    case Cmd::RvbTime: return "CM_MCS_RVB_TIME";
    case Cmd::Effect: return "CM_MCS_EFFECT";
    case Cmd::Fbt: return "CM_MCS_FBT";
    case Cmd::MicEffect: return "CM_MCS_MIC_EFFECT";
    case Cmd::RvbExciter: return "CM_MCS_RVB_EXCITER";
    case Cmd::PreGain: return "CM_MCS_PRE_GAIN";
    default: return "UNKNOWN";
    }
}

namespace {

// Passwords never reach a log in the clear; the bytes before them stay
// readable, so a log still shows which password was meant.
struct SecretPayload {
    std::uint8_t code;
    std::size_t shownBytes;
};
constexpr SecretPayload kSecretPayloads[] = {
    { Cmd::PassSubmit, 1 }, // selector, then the password
    { Cmd::SetLock, 0 },
};

std::size_t ShownBytes(const LCmd& command)
{
    for (const SecretPayload& s : kSecretPayloads) {
        if (s.code == command.code)
            return std::min(s.shownBytes, command.payload.size());
    }
    return command.payload.size();
}

QString PayloadText(const LCmd& command)
{
    const std::size_t shown = ShownBytes(command);
    QStringList bytes;
    bytes.reserve(static_cast<qsizetype>(command.payload.size()));
    for (std::size_t i = 0; i < command.payload.size(); ++i) {
        bytes.append(i < shown ? QString::number(command.payload[i], 16)
                                     .rightJustified(2, QLatin1Char('0'))
                                     .toUpper()
                               : QStringLiteral("**"));
    }
    return bytes.join(QLatin1Char(' '));
}

} // namespace

QString FormatLogLine(const QTime& time, const LCmd& command)
{
    const QString code = QString::number(command.code, 16).rightJustified(2, QLatin1Char('0'));
    return QStringLiteral("%1 0x%2 %3 %4")
        .arg(time.toString(QStringLiteral("hh:mm:ss.zzz")), code.toUpper())
        .arg(QLatin1String(HostCommandLogName(command.code)))
        .arg(PayloadText(command))
        .trimmed();
}
