#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// A component that holds game state implements this; the state dump collects every live one
// under its StateName (the class name).
class StateSource {
  public:
    virtual ~StateSource() = default;
    virtual std::string StateName() const = 0;
    virtual nlohmann::json DumpState() const = 0;
};

// Class-level state that lives outside any component registers a writer here.
class StateDump {
  public:
    using Writer = std::function<nlohmann::json()>;
    static void Register(const std::string& name, Writer writer);
    static void Unregister(const std::string& name);
    // Every live StateSource and every registered writer, by name.
    static nlohmann::json Collect();
};

}  // namespace engine
