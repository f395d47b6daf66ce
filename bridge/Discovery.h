// Home Assistant's discovery messages for the boards, retained under the discovery
// prefix D:
//
//   D/sensor/NODE/N_ain_a/config         an analog input in V (ain_a .. ain_d)
//   D/binary_sensor/NODE/N_din_0/config  a digital input (din_0 .. din_7)
//   D/switch/NODE/N_dout_0/config        a digital output (dout_0 .. dout_7)
//   D/number/NODE/N_aout_a/config        an analog output, 0 .. 255 (aout_a, aout_b)
//   D/sensor/NODE/N_a_frequency_hz/config  a scope's main measurements, per channel
//
// NODE is this bridge's client id (letters, digits, '_' and '-' kept, others '_'), so
// that the bridge finds its own messages on the broker by one filter and clears those of
// boards no longer configured, and bridges that share a broker leave each other's alone.
// Each entity is available while both the bridge (P/bridge/state) and its board
// (P/N/availability) are online.
#pragma once

#include "bridge/Config.h"
#include "bridge/Topics.h"

#include <string>
#include <vector>

namespace bridge {

struct DiscoveryMessage {
    std::string topic;
    std::string payload;   // JSON
};

// The discovery messages of one board.
std::vector<DiscoveryMessage> discoveryMessages(const BoardConfig &board, const BrokerConfig &broker,
                                                const Topics &topics);

// The filter that finds every discovery message of this bridge on the broker.
std::string discoveryFilter(const BrokerConfig &broker);

} // namespace bridge
