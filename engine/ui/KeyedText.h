#pragma once

#include <optional>
#include <string>

#include "engine/ui/Text.h"

namespace engine {

// Words a text shows that follow from a key (a countdown's whole seconds, say): Set builds them
// again only when the key changed or the text no longer reads what was set last, so a frame whose
// key stayed the same builds nothing. The text reads the same as if it were set every frame.
template <class Key>
class KeyedText {
  public:
    template <class Words>
    void Set(Text* text, const Key& key, Words&& words) {
        if (!text) return;
        if (key_ && *key_ == key && text->text == shown_) return;
        shown_ = words();
        key_ = key;
        text->text = shown_;
    }

  private:
    std::optional<Key> key_;
    std::string shown_;
};

}  // namespace engine
