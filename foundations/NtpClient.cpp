/*
 * Asks a time server for the current time and returns it as UTC. GetNetworkTime makes the exchange
 * and ReadResult either converts the answer through ToUtc or logs the cause and throws
 * NtpException.
 */
#include "foundations/NtpClient.h"

#include <chrono>

#include "engine/net/SntpExchange.h"
#include "foundations/LogManager.h"

namespace {
constexpr const char* kFailure = "Failed to get network time.";
}  // namespace

// what() gives the same fixed text for every failure; the particular reason is kept in cause_.
NtpException::NtpException(std::string cause) : std::runtime_error(kFailure), cause_(std::move(cause)) {}

NtpClient::NtpClient() : NtpClient(kDefaultServer) {}

NtpClient::NtpClient(std::string server, int port) : _server(std::move(server)), port_(port) {}

engine::SystemTime NtpClient::GetNetworkTime() {
    // A disposed client sends no request, yet fails through ReadResult like a failed exchange,
    // with the same log line and exception type.
    if (disposedValue) return ReadResult({std::nullopt, "the client was disposed"});
    return ReadResult(engine::net::SntpExchange::Query(_server, port_, kRequestHeader,
                                                       std::chrono::milliseconds(receiveTimeoutMs)));
}

engine::SystemTime NtpClient::ReadResult(const engine::net::SntpExchange::Result& result) {
    if (result.time) return ToUtc(result.time->seconds, result.time->fraction);
    NtpException error(result.error);
    LogManager::Error(std::string(error.what()) + " " + result.error);
    throw error;
}

uint32_t NtpClient::SwapEndianness(uint32_t x) {
    return ((x & 0x000000ffu) << 24) | ((x & 0x0000ff00u) << 8) | ((x & 0x00ff0000u) >> 8) |
           ((x & 0xff000000u) >> 24);
}

// Counts from 1900, so 2208988800 seconds is the start of 1970. The fraction is in units of 1/2^32
// second: 0x80000000 * 1000 >> 32 is 500 ms. Both products need 64 bits, and the shift drops any
// part of a millisecond.
engine::SystemTime NtpClient::ToUtc(uint32_t seconds, uint32_t fraction) {
    using namespace std::chrono;
    const sys_days ntpEpoch = year{1900} / January / 1;
    uint64_t milliseconds = uint64_t{seconds} * 1000 + ((uint64_t{fraction} * 1000) >> 32);
    return time_point_cast<system_clock::duration>(ntpEpoch + std::chrono::milliseconds(milliseconds));
}
