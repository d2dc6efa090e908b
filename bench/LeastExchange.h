#pragma once

// The least exchange a command needs with the unit: the frames it cannot do
// without, each answered by a copy of the simulated unit and timed as
// tunsora-sim --wire-speed paces them (each frame in at 9600 baud, the
// answer out at 9600 baud once the frame is in, the next frame once the
// answer is). What the tool does beyond that is its own overhead.

#include "link/LCmd.h"
#include "sim/Simulator.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetRecord.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace least {

struct Exchange {
    std::vector<LCmd> frames;
    QString what; // "identify, version, lock state, 6 running-preset pieces"

    void Add(const std::vector<LCmd>& more, const QString& label);
};

struct Timing {
    double ms = 0.0; // until the last answer is in
    int frames = 0;
    std::size_t bytes = 0; // both ways
};

// Runs the exchange on unit (which changes as the real one would) at the
// sim's pace. The goodbye, which nobody waits for, is not in it.
Timing Time(Simulator& unit, const Exchange& exchange);

// Identify, version and lock state: who the unit is and whether it must be
// unlocked first.
std::vector<LCmd> Handshake(std::uint8_t unitId);
std::vector<LCmd> WorkingSetRead(std::uint8_t unitId);
std::vector<LCmd> StoredFlagsRead(std::uint8_t unitId);
// Select and six pieces for each stored user preset of unit.
std::vector<LCmd> StoredPresetsRead(const Simulator& unit);
// Reset, six pieces for each stored line, and the switch to F01 when the
// file fills U16, as the session writes a unit file.
std::vector<LCmd> UnitFileWrite(std::uint8_t unitId, const UnitSlots& file);
// The reset of a factory default.
std::vector<LCmd> FactoryReset(std::uint8_t unitId);
// A store of unit's running preset as user preset userIndex named name: the
// name command, which carries some of its values, and the store.
std::vector<LCmd> StoreRunning(const Simulator& unit, int userIndex, const QString& name);
// The commands that make the running preset of unit what image holds, as
// the tool's --changed works them out.
std::vector<LCmd> DifferenceCommands(const Simulator& unit, const PresetImage& image);

} // namespace least
