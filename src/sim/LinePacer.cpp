/*
 * Works out when bytes pass a slow line, with separate clocks for the two directions.
 */
#include "sim/LinePacer.h"

#include <algorithm>

std::int64_t LinePacer::ReceiveByte(std::int64_t now)
{
    // A busy line delays the byte, an idle one starts at now: two bytes at 0 finish at 1041666 and
    // 2083332 ns.
    rxFree = std::max(rxFree, now) + byteNs;
    return rxFree;
}

void LinePacer::Transmit(std::int64_t now, const ByteVector& bytes)
{
    for (std::uint8_t b : bytes) {
        txFree = std::max(txFree, now) + byteNs;
        tx.emplace_back(txFree, b);
    }
}

ByteVector LinePacer::TakeDue(std::int64_t now)
{
    ByteVector due;
    while (!tx.empty() && tx.front().first <= now) {
        due.push_back(tx.front().second);
        tx.pop_front();
    }
    return due;
}

void LinePacer::Reset()
{
    rxFree = 0;
    txFree = 0;
    tx.clear();
}
