#pragma once

// What the pages call each of their parameters, for tool tips and for the
// status line that refuses a typed value: "Mic level", "Main left delay",
// "Echo repeat".

#include "editor/ValueScales.h"

#include <QCoreApplication>
#include <QString>

// The channel part of a control name by the channel's tag (flat index):
// "InA", "InB", "Out1" .. "Out5".
QString ChannelPart(int tag);

class ControlNames {
    Q_DECLARE_TR_FUNCTIONS(ControlNames)

public:
    // From a control's form name (tbInAGain, udOut3Agc, edInAEchoDouble; a
    // Gain-page copy names the same parameter) and its scale.
    static QString ParameterName(const QString& controlName, Scale scale);
    // "Mic level: -60dB to +12dB".
    static QString NameAndRange(const QString& name, const RangeTexts& range);
    static QString NameAndRange(const QString& controlName, Scale scale);
    // "Mic low cut type": the filter list of a cut strip.
    static QString TypeListName(const QString& controlName, Scale scale);
    // Controls outside the strips, by the record field they show
    // ("mic.inv", "mic.fbt", "music.source", "mute"); empty for others.
    static QString FieldControlHelp(const QString& field);
    // The keys of a fader (pageSteps: PageUp's steps), an up/down, a typed
    // box, a list, a check box and a radio group.
    static QString FaderKeys(int pageSteps);
    static QString UpDownKeys();
    static QString TypedBoxKeys();
    static QString ListKeys();
    static QString CheckKeys();
    static QString ChoiceKeys();
};
