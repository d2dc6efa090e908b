#include "sim/LinePacer.h"

#include <algorithm>

std::int64_t LinePacer::ReceiveByte(std::int64_t now)
{
    rxFree_ = std::max(rxFree_, now) + byteNs_;
    return rxFree_;
}

void LinePacer::Transmit(std::int64_t now, const ByteVector& bytes)
{
    for (std::uint8_t b : bytes) {
        txFree_ = std::max(txFree_, now) + byteNs_;
        tx_.emplace_back(txFree_, b);
    }
}

ByteVector LinePacer::TakeDue(std::int64_t now)
{
    ByteVector due;
    while (!tx_.empty() && tx_.front().first <= now) {
        due.push_back(tx_.front().second);
        tx_.pop_front();
    }
    return due;
}

void LinePacer::Reset()
{
    rxFree_ = 0;
    txFree_ = 0;
    tx_.clear();
}
