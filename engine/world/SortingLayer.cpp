/*
 * Keeps one global list of layer names in which a name's position is its draw rank.
 */
#include "engine/world/SortingLayer.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace engine {
namespace {
std::vector<std::string> order{"Default"};
StaticReset reset([] { SortingLayer::Reset(); });
}  // namespace

void SortingLayer::Reset() {
    order = {"Default"};
}

void SortingLayer::Define(std::vector<std::string> namesInDrawOrder) {
    if (std::find(namesInDrawOrder.begin(), namesInDrawOrder.end(), "Default") == namesInDrawOrder.end())
        namesInDrawOrder.insert(namesInDrawOrder.begin(), "Default");
    order = std::move(namesInDrawOrder);
}

// The first match wins when a name is listed twice. The second search always finds an entry,
// because the initial list, Define and Reset all keep "Default" in it.
int SortingLayer::ValueOf(std::string_view name) {
    auto it = std::find(order.begin(), order.end(), name);
    if (it == order.end()) it = std::find(order.begin(), order.end(), "Default");
    return static_cast<int>(it - order.begin());
}

const std::vector<std::string>& SortingLayer::layers() {
    return order;
}

}  // namespace engine
