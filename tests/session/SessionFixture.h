/*
 * Plays both ends of a session in memory: the tests hand decoded messages straight to OnLinkFrame
 * as the unit's answers, and read what the session sent from the link's log. Connect runs the
 * whole exchange in its fixed order, StartConnect, Identify, then ReadState. A test that stops or
 * varies a step calls these parts itself, in the same order. Nothing here waits, as each Receive
 * is a direct call.
 */
#pragma once

// A session on a scripted link, and the unit's side of the handshake.

#include "SessionTestSupport.h"

#include "../support/TestBytes.h"

#include "catalog/Commands.h"
#include "session/DeviceSession.h"
#include "unit/DeviceBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

inline ByteVector Text(const std::string& text)
{
    return ByteVector(text.begin(), text.end());
}

// The six pieces of a block as the unit sends them (piece 5 with 22 bytes).
inline std::vector<ByteVector> BlockPieces(const DeviceBlock& block)
{
    std::vector<ByteVector> pieces;
    for (std::size_t n = 0; n < kBlockPieces; ++n) {
        ByteVector piece { static_cast<std::uint8_t>(n) };
        const std::size_t begin = kPieceSize * n;
        // The last piece is shorter, so the end is capped at the block's size to avoid reading
        // past it.
        const std::size_t end = std::min(begin + kPieceSize, block.size());
        piece.insert(piece.end(), block.begin() + static_cast<long>(begin),
            block.begin() + static_cast<long>(end));
        pieces.push_back(piece);
    }
    return pieces;
}

class SessionFixture : public ::testing::Test {
protected:
    FakeLinkLog link;
    RecorderView view;
    // Built from view and link, so it is declared after them: it must be created last and
    // destroyed first.
    DeviceSession session { view, FakeLinkFactory(link) };

    void Receive(std::uint8_t code, ByteVector payload = {}, std::uint8_t unitId = 1)
    {
        session.OnLinkFrame(Message(code, std::move(payload), unitId), {}, 0);
    }

    void StartConnect(const QStringList& ports = { QStringLiteral("/dev/ttyUSB0") })
    {
        session.ConnectClick(ports);
    }

    // Identify and version: on line, lock parameters asked for.
    void Identify(const std::string& version = DeviceSession::kUnitVersion)
    {
        Receive(Msg::IdType);
        Receive(Msg::Version, Text(version));
    }

    // The rest of the handshake from LOCK PARAM on, for an unlocked unit.
    void ReadState(const ByteVector& flags = ByteVector(16, 0), std::uint8_t preset = 0,
        const DeviceBlock& block = ToDeviceBlock(DefaultPreset()))
    {
        Receive(Msg::LockParam, ByteVector(6, 0));
        ReadFlagsOnward(flags, preset, block);
    }

    void ReadFlagsOnward(const ByteVector& flags = ByteVector(16, 0), std::uint8_t preset = 0,
        const DeviceBlock& block = ToDeviceBlock(DefaultPreset()))
    {
        Receive(Msg::SaveFlag, flags);
        Receive(Msg::PresetNumber, { preset });
        for (int s = 0; s < kUserPresetCount; ++s) {
            ByteVector name { static_cast<std::uint8_t>(s) };
            // The padding allows a cut to exactly 7 characters: slot 0 gives "Name0  " and slot 12
            // gives "Name12 ".
            const ByteVector text = Text("Name" + std::to_string(s) + "   ");
            name.insert(name.end(), text.begin(), text.begin() + 7);
            Receive(Msg::PresetName, name);
        }
        ReadBlock(block);
    }

    void ReadBlock(const DeviceBlock& block = ToDeviceBlock(DefaultPreset()))
    {
        for (const ByteVector& piece : BlockPieces(block))
            Receive(Msg::PresetData, piece);
    }

    void Connect(const ByteVector& flags = ByteVector(16, 0), std::uint8_t preset = 0)
    {
        StartConnect();
        Identify();
        ReadState(flags, preset);
        ASSERT_TRUE(session.IsConnected());
    }

    // Taken before an action, to tell its frames from those sent earlier.
    std::size_t Mark() const { return link.sent.size(); }

    static ByteVector Flags(std::initializer_list<int> storedUserIndexes)
    {
        ByteVector flags(16, 0);
        // Indexes count from 0 and must stay below 16, since the access is not checked.
        for (int i : storedUserIndexes)
            flags[static_cast<std::size_t>(i)] = 255;
        return flags;
    }
};
