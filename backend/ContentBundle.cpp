/*
 * Turns downloaded or saved bytes into a checked bundle and supplies the hashes that identify it.
 * ManifestHash yields the expected hash and HashOf the actual one, both in lower case so that they
 * compare as plain strings. Read works from the outside in: the limits, the JSON, the header
 * members, each asset and at last the scenes. The first problem found ends the work with an empty
 * result and a text in `problem`, so a partly filled bundle does not reach the caller.
 */
#include "backend/ContentBundle.h"

#include <openssl/evp.h>

#include <cctype>
#include <set>

#include "engine/core/BoundedJson.h"

namespace {
// Counts the line breaks to skip: after five of them the search stands at the start of the sixth
// line.
constexpr size_t kManifestHashLine = 5;
constexpr size_t kHashDigits = 32;
constexpr engine::JsonLimits kContainerLimits{ContentBundle::kMaxBytes, 8};

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text made only of blanks has no character to keep. Leaving here keeps npos out of the substr
    // below, which would throw for it.
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// True for an empty text as well, so the length has to be checked separately.
bool IsHex(std::string_view text) {
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Lower case letters, digits and "_-." in "/"-separated pieces, none empty, "." or "..".
bool IsAssetPath(std::string_view path) {
    if (path.empty() || path.size() > ContentBundle::kMaxPathLength) return false;
    size_t start = 0;
    // The `<=` gives a path ending in "/" one more round: for "a/" the second piece starts at 2,
    // the size of the path, is empty and refuses it. Otherwise the last piece leaves `start` at
    // size + 1 and the loop ends.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view piece = path.substr(start, end - start);
        if (piece.empty() || piece == "." || piece == "..") return false;
        for (char c : piece) {
            // A space passes as well; upper-case letters are refused, not converted.
            const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                                 c == '.' || c == ' ';
            if (!allowed) return false;
        }
        start = end + 1;
    }
    return true;
}

bool IsSceneName(std::string_view name) {
    if (name.empty() || name.size() > ContentBundle::kMaxSceneNameLength) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}
}  // namespace

std::string ContentBundle::HashOf(std::string_view bytes) {
    // The buffer has room for any digest of the library. `length` receives the bytes really used,
    // 16 for MD5, which become 32 digits.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("CUSTOM ERROR! the content hash could not be computed");
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half goes first: byte 0xA7 gives 10 and then 7, written "a7".
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0xF];
    }
    return hex;
}

std::optional<std::string> ContentBundle::ManifestHash(std::string_view manifest, std::string& problem) {
    if (manifest.size() > kMaxManifestBytes) {
        problem = "the manifest is longer than " + std::to_string(kMaxManifestBytes) + " bytes";
        return std::nullopt;
    }
    size_t start = 0;
    for (size_t line = 0; line < kManifestHashLine; ++line) {
        const size_t end = manifest.find('\n', start);
        if (end == std::string_view::npos) {
            problem = "the manifest has fewer than six lines";
            return std::nullopt;
        }
        start = end + 1;
    }
    // The sixth line may end without a line break. find then returns npos, and substr cuts the
    // oversized count to the rest of the text.
    const std::string_view line = manifest.substr(start, manifest.find('\n', start) - start);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        problem = "the manifest's sixth line has no ':'";
        return std::nullopt;
    }
    const std::string_view rest = line.substr(colon + 1);
    // From "x: AB12 : y" the rest is " AB12 : y", the part before its next ":" is " AB12 " and
    // trimming leaves "AB12". Without a second ":" the whole rest is taken, and trimming also
    // drops the "\r" of a Windows line end.
    const std::string_view piece = Trim(rest.substr(0, rest.find(':')));
    if (piece.size() != kHashDigits || !IsHex(piece)) {
        problem = "the manifest's sixth line holds no hash of 32 hexadecimal digits";
        return std::nullopt;
    }
    std::string hash(piece);
    // HashOf writes lower case and the cache compares exactly, so a hash with upper-case letters
    // would not match without this.
    for (char& c : hash) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hash;
}

std::optional<ContentBundle> ContentBundle::Read(std::string_view bytes, std::string& problem) {
    // Comes before the parser, so that bytes beyond the limits are refused without building a
    // document from them.
    problem = engine::BoundedJson::LimitProblem(bytes, kContainerLimits);
    if (!problem.empty()) return std::nullopt;
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    const auto name = doc.find("bundle");
    const auto format = doc.find("format");
    const auto assets = doc.find("assets");
    if (name == doc.end() || !name->is_string() || format == doc.end() || *format != kFormat ||
        assets == doc.end() || !assets->is_array()) {
        problem = "not a content bundle of format " + std::to_string(kFormat);
        return std::nullopt;
    }
    if (assets->size() > kMaxAssets) {
        problem = "more than " + std::to_string(kMaxAssets) + " assets";
        return std::nullopt;
    }
    ContentBundle bundle;
    bundle.name_ = name->get<std::string>();
    for (const nlohmann::json& asset : *assets) {
        const auto path = asset.is_object() ? asset.find("path") : asset.end();
        const auto text = asset.is_object() ? asset.find("text") : asset.end();
        // The object test stands first, so `path` and `text` are only looked into when they came
        // from a real lookup.
        if (!asset.is_object() || path == asset.end() || !path->is_string() || text == asset.end() ||
            !text->is_string()) {
            problem = "an asset without a path and a text";
            return std::nullopt;
        }
        const std::string& assetPath = path->get_ref<const std::string&>();
        if (!IsAssetPath(assetPath)) {
            problem = "the asset path '" + assetPath.substr(0, kMaxPathLength) + "' is not allowed";
            return std::nullopt;
        }
        // emplace keeps an existing entry and reports false, which is how a duplicate shows. The
        // path joins paths_ only after that, so both members hold the same paths: paths_ in
        // container order, texts_ sorted for lookup.
        if (!bundle.texts_.emplace(assetPath, text->get<std::string>()).second) {
            problem = "the asset path '" + assetPath + "' appears twice";
            return std::nullopt;
        }
        bundle.paths_.push_back(assetPath);
    }
    // A missing "scenes" leaves the list empty, while one of the wrong type refuses the whole
    // bundle.
    if (const auto scenes = doc.find("scenes"); scenes != doc.end()) {
        if (!scenes->is_array() || scenes->size() > kMaxAssets) {
            problem = "\"scenes\" is not a list of scene names";
            return std::nullopt;
        }
        for (const nlohmann::json& scene : *scenes) {
            if (!scene.is_string() || !IsSceneName(scene.get_ref<const std::string&>())) {
                problem = "a scene name that is not allowed";
                return std::nullopt;
            }
            bundle.scenes_.push_back(scene.get<std::string>());
        }
    }
    return bundle;
}

// The pointer leads into this bundle's own map, so it must not be used after the bundle is gone.
const std::string* ContentBundle::LoadAsset(const std::string& path) const {
    const auto found = texts_.find(path);
    return found == texts_.end() ? nullptr : &found->second;
}
