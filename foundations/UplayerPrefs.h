#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

// The typed preferences that the game calls. Int, float and string values go through the
// enciphered store and are saved at once; doubles are kept in plain text under the plain key
// and saved with the next save. A key present with text that does not parse reads as 0; the
// caller's default is returned only for an absent key.
//
// The first instance (created in the first scene, before anything reads preferences) sets the
// cipher strings and, once per installation, rewrites the former format's values.
class UplayerPrefs : public engine::Component {
  public:
    // The key format of a catalogue member: "{0}" and "{1}" take the caller's arguments.
    class PrefKeyAttribute {
      public:
        constexpr explicit PrefKeyAttribute(std::string_view format) : format_(format) {}
        std::string_view Format() const { return format_; }

      private:
        std::string_view format_;
    };

    static UplayerPrefs* ins;

    static int GetInt(std::string_view key, int defaultNumber);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultFloat);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultString);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static double GetDouble(std::string_view key, double defaultValue);
    static void SetDouble(std::string_view key, double value);
    static void DeleteByKey(std::string_view key);
    static void DeleteAll();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static void MigrateFormerFormat();
    static void MigrateKey(const std::string& name, std::string_view type);
};
