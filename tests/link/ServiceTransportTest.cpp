#include "link/ServiceTransport.h"

#include <gtest/gtest.h>

namespace {

using namespace WebSocketWire;

TEST(WebSocketWire, ClientFramesComeBackWholeAtEveryLengthForm)
{
    // 7-bit, 16-bit and 64-bit lengths, each at its edges.
    for (const int size : { 0, 1, 125, 126, 65535, 65536 }) {
        SCOPED_TRACE(size);
        QByteArray payload(size, '\0');
        for (int i = 0; i < size; ++i)
            payload[i] = static_cast<char>(i * 7);
        const QByteArray wire = EncodeClientFrame(Binary, payload, 0xA1B2C3D4u);
        // Masked as a client's frame must be: the payload is not there in clear.
        EXPECT_NE(static_cast<quint8>(wire[1]) & 0x80, 0);
        if (size > 8) {
            EXPECT_FALSE(wire.contains(payload.mid(0, 8)));
        }
        // Every cut short of the whole frame waits for more and takes nothing.
        for (const int cut : { 0, 1, 2, 3, 9, static_cast<int>(wire.size()) - 1 }) {
            if (cut < 0 || cut >= wire.size())
                continue;
            QByteArray part = wire.left(cut);
            Frame frame;
            EXPECT_EQ(TakeFrame(part, frame, 1 << 20), Parse::NeedMore) << "cut " << cut;
            EXPECT_EQ(part.size(), cut);
        }
        QByteArray buffer = wire + EncodeClientFrame(Text, "next", 1u);
        Frame frame;
        ASSERT_EQ(TakeFrame(buffer, frame, 1 << 20), Parse::Done);
        EXPECT_TRUE(frame.fin);
        EXPECT_EQ(frame.opcode, Binary);
        EXPECT_EQ(frame.payload, payload);
        ASSERT_EQ(TakeFrame(buffer, frame, 1 << 20), Parse::Done);
        EXPECT_EQ(frame.opcode, Text);
        EXPECT_EQ(frame.payload, QByteArray("next"));
        EXPECT_TRUE(buffer.isEmpty());
    }
}

TEST(WebSocketWire, FramesThatAreNotOursAreRefused)
{
    Frame frame;
    // A server frame, unmasked, is read as it stands.
    QByteArray plain = QByteArray::fromHex("8203010203");
    ASSERT_EQ(TakeFrame(plain, frame, 16), Parse::Done);
    EXPECT_EQ(frame.payload, QByteArray::fromHex("010203"));
    // Reserved bits without an agreed extension, and a length past the limit.
    QByteArray reserved = QByteArray::fromHex("C200");
    EXPECT_EQ(TakeFrame(reserved, frame, 16), Parse::Broken);
    QByteArray huge = QByteArray::fromHex("827F7FFFFFFFFFFFFFFF");
    EXPECT_EQ(TakeFrame(huge, frame, 1 << 20), Parse::Broken);
    QByteArray tooLong = EncodeClientFrame(Binary, QByteArray(17, 'x'), 5u);
    EXPECT_EQ(TakeFrame(tooLong, frame, 16), Parse::Broken);
}

TEST(WebSocketWire, TheServersAcceptKeyIsTheOneOfTheStandard)
{
    EXPECT_EQ(AcceptFor("dGhlIHNhbXBsZSBub25jZQ=="), QByteArray("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="));
}

TEST(ServiceLinePath, TheRoomNameIsEncodedIntoOnePathSegment)
{
    EXPECT_EQ(ServiceLinePath("Room 12"), QByteArray("/api/rooms/Room%2012/line"));
    EXPECT_EQ(ServiceLinePath("a/b?c"), QByteArray("/api/rooms/a%2Fb%3Fc/line"));
}

} // namespace
