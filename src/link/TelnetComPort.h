#pragma once

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include <array>
#include <cstdint>

// The client side of Telnet COM Port Control: asks the device server to take the
// option, sets the line (baud, data bits, parity, stop bits, no flow control), and
// turns the Telnet stream into line bytes and back. 0xFF is Telnet's command byte, so
// a data byte 0xFF travels doubled in both directions.
class TelnetComPort {
public:
    struct Line {
        qint32 baudRate = 9600;
        QSerialPort::DataBits dataBits = QSerialPort::Data8;
        QSerialPort::Parity parity = QSerialPort::NoParity;
        QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    };
    enum class State { Negotiating, Ready, Refused };

    explicit TelnetComPort(const Line& line);

    // What the client says first.
    QByteArray Greeting();
    // Bytes from the server: line bytes are appended to data, what the client has to
    // answer is appended to reply.
    void Receive(const char* bytes, qint64 count, QByteArray& data, QByteArray& reply);
    // Line bytes ready for the server.
    static QByteArray Escape(const char* bytes, qint64 count);

    State Negotiation() const { return state; }
    // The negotiation in words: what the server set, or why it cannot be used.
    QString Result() const;

private:
    enum class Parse { Data, Command, Option, Sub, SubCommand };
    static constexpr int kSettings = 5; // baud, data size, parity, stop size, control

    void OnOption(std::uint8_t verb, std::uint8_t option, QByteArray& reply);
    void OnSubnegotiation(QByteArray& reply);
    QByteArray SetLine() const;
    void CheckReady();
    void RefuseWith(const QString& why);

    Line line;
    State state = State::Negotiating;
    Parse parse = Parse::Data;
    std::uint8_t verb = 0;
    QByteArray sub;
    std::array<bool, 256> localOn {};
    std::array<bool, 256> remoteOn {};
    std::array<bool, 256> localAsked {};
    std::array<bool, 256> remoteAsked {};
    bool lineSent = false;
    std::array<bool, kSettings> acked {};
    std::array<std::uint32_t, kSettings> ackValue {};
    QString refusal;
};
