#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Static feed of the hidden debug window: pane 1 takes the rewarded-ad reports, pane 2 the rest.
class DebugLogger {
  public:
    using Handler = std::function<void(const std::string&)>;

    // A callback list; a listener may remove itself while the event is raised.
    class LogEvent {
      public:
        uint64_t Add(Handler handler);
        void Remove(uint64_t id);
        void Raise(const std::string& line) const;
        void Clear() { handlers_.clear(); }
        bool empty() const { return handlers_.empty(); }

      private:
        std::vector<std::pair<uint64_t, Handler>> handlers_;
        uint64_t nextId_ = 1;
    };

    static LogEvent OnLogAdded;
    static LogEvent OnLogAdded2;

    // type "REWARDED" goes to pane 1, any other to pane 2.
    static void LogFull(std::string_view type, std::string_view message);
    // "[HH:mm:ss] " in local time, then the message.
    static void Log(std::string_view message);
    static void Log2(std::string_view message);

  private:
    static std::string Stamped(std::string_view message);
};
