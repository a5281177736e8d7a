/*
 * Turns JSON text into quiz records, whole or not at all. A Load function fetches the text and
 * hands it to its Parse twin, which builds the record in a lambda run by Guarded. The readers
 * below fill the structs field by field and throw Refused, with the record's position in the
 * message, when a rule is broken. Guarded turns that, or a JSON type error, into an empty optional
 * plus an error text, and Named makes sure the text starts with the record's name. The cast has to
 * be parsed first, because stories, main menu looks and live demos check their figures against it.
 */
#include "minigames/quiz/QuizContent.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Resources.h"

namespace {
using nlohmann::json;

// A record the rules cannot use; its text names the record.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An absent or null field leaves `out` as it was, so the struct's member initialisers are the file
// format's defaults. A value of the wrong type makes get throw a json::exception, which Guarded
// turns into a refusal. On a `j` that is not an object, find returns end, so nothing is read and
// nothing is thrown.
template <class T>
void Read(const json& j, const char* field, T& out) {
    if (const auto it = j.find(field); it != j.end() && !it->is_null()) out = it->get<T>();
}

// A missing part counts as 0: {"x": 2} reads as (2, 0). For a figure's Scale that matters, since
// DrawScale replaces a scale with a zero part by 0.95 both ways. A part that is present but null
// throws, unlike a null field in Read.
void ReadVector(const json& j, const char* field, engine::Vector2& out) {
    const auto it = j.find(field);
    if (it == j.end() || it->is_null()) return;
    out = {it->value("x", 0.0f), it->value("y", 0.0f)};
}

json ParseObject(std::string_view text, const std::string& name) {
    // With exceptions switched off, broken syntax gives a discarded value, which is not an object.
    // Bad syntax and a top-level list therefore end in the same refusal.
    json j = json::parse(text, nullptr, false);
    if (!j.is_object()) throw Refused(name + ": not a JSON object");
    return j;
}

// Valid indices run from 0 to size - 1. ParseMainBackground later indexes the cast without another
// check and relies on this one, so a record belongs with the cast it was parsed against.
void CheckCastIndex(int index, const CharactersSO& cast, const std::string& where) {
    if (index < 0 || index >= static_cast<int>(cast.characters.size()))
        throw Refused(where + ": characterIndex " + std::to_string(index) + " lies outside the cast of " +
                      std::to_string(cast.characters.size()));
}

// The match is exact, including case: "boy" is refused. The message spells the tags out by hand,
// so a change to kCastTags has to be made here as well.
void CheckTag(const std::string& tag, const std::string& where) {
    if (std::ranges::find(QuizContent::kCastTags, tag) == std::end(QuizContent::kCastTags))
        throw Refused(where + ": the figure tag \"" + tag + "\" is none of Selena, Anna, Tina, Boy, Effect");
}

QuestionSO::CharacterAnimationData ReadAnimation(const json& j, const std::string& where) {
    QuestionSO::CharacterAnimationData a;
    // Anything but an object counts as no animation and gives the defaults, without a refusal. An
    // empty prefab is accepted too, whereas a cast entry must carry a tag.
    if (!j.is_object()) return a;
    Read(j, "prefab", a.prefab);
    if (!a.prefab.empty()) CheckTag(a.prefab, where);
    Read(j, "animationLoop", a.animationLoop);
    Read(j, "idleAnimation", a.idleAnimation);
    Read(j, "animation", a.animation);
    Read(j, "Head", a.Head);
    Read(j, "SecondHead", a.SecondHead);
    Read(j, "ThirdHead", a.ThirdHead);
    Read(j, "Body", a.Body);
    return a;
}

QuestionSO::CharactersData ReadFigure(const json& j, const CharactersSO& cast, const std::string& where) {
    if (!j.is_object()) throw Refused(where + ": not an object");
    QuestionSO::CharactersData d;
    Read(j, "characterIndex", d.characterIndex);
    // An absent characterIndex is 0 and so means the first cast member.
    CheckCastIndex(d.characterIndex, cast, where);
    // Each pair ties a JSON field to the member of `d` it fills. The contains test has to come
    // first, because operator[] on a const json must not be given a missing key. The field name is
    // added to `where` so that a bad tag can be traced to its screen.
    for (auto [field, target] :
         {std::pair{"QuestionAnimation", &d.QuestionAnimation},
          std::pair{"CorrectAnimation", &d.CorrectAnimation}, std::pair{"WrongAnimation", &d.WrongAnimation}})
        if (j.contains(field)) *target = ReadAnimation(j[field], where + " " + field);
    Read(j, "placementIndex", d.placementIndex);
    Read(j, "ShowAffterSpecialState", d.ShowAffterSpecialState);
    Read(j, "ShowAfterWhatState", d.ShowAfterWhatState);
    Read(j, "IsImage", d.IsImage);
    ReadVector(j, "offset", d.offset);
    ReadVector(j, "Scale", d.Scale);
    Read(j, "ShouldExitScreen", d.ShouldExitScreen);
    Read(j, "ShouldStayInScreen", d.ShouldStayInScreen);
    ReadVector(j, "ScenarioPos", d.ScenarioPos);
    Read(j, "Flip", d.Flip);
    Read(j, "ScenarioNumber", d.ScenarioNumber);
    Read(j, "QuestionAnswerText", d.QuestionAnswerText);
    Read(j, "CorrectAnswerText", d.CorrectAnswerText);
    Read(j, "WrongAnswerText", d.WrongAnswerText);
    Read(j, "MultipleHeadSkin", d.MultipleHeadSkin);
    Read(j, "AngryIcon", d.AngryIcon);
    Read(j, "LoveIcon", d.LoveIcon);
    Read(j, "ScareIcon", d.ScareIcon);
    Read(j, "HappyIcon", d.HappyIcon);
    Read(j, "SunglassIcon", d.SunglassIcon);
    Read(j, "SadIcon", d.SadIcon);
    return d;
}

// A missing or null list means no figures, but any other value that is not a list is refused. One
// bad figure refuses the whole record, and its position goes into the message, as in
// "Characters[2]".
std::vector<QuestionSO::CharactersData> ReadFigures(const json& j, const char* field,
                                                    const CharactersSO& cast, const std::string& where) {
    std::vector<QuestionSO::CharactersData> figures;
    const auto it = j.find(field);
    if (it == j.end() || it->is_null()) return figures;
    if (!it->is_array()) throw Refused(where + ": " + field + " is not a list");
    for (size_t i = 0; i < it->size(); ++i)
        figures.push_back(ReadFigure((*it)[i], cast, where + " " + field + "[" + std::to_string(i) + "]"));
    return figures;
}

// Equal lengths let one option index be used in all the per-option arrays. Three options with two
// requiresRetry entries give "requiresRetry holds 2 entries for 3 options".
void CheckPerOption(size_t entries, size_t options, const char* field, const std::string& where) {
    if (entries != options)
        throw Refused(where + ": " + field + " holds " + std::to_string(entries) + " entries for " +
                      std::to_string(options) + " options");
}

QuestionSO ReadQuestion(const json& j, const CharactersSO& cast, const std::string& where) {
    if (!j.is_object()) throw Refused(where + ": not an object");
    QuestionSO q;
    Read(j, "BackgroundQuestion", q.BackgroundQuestion);
    Read(j, "BackgroundCorrectAnswer", q.BackgroundCorrectAnswer);
    q.Characters = ReadFigures(j, "Characters", cast, where);
    Read(j, "Title", q.Title);
    Read(j, "scenarioText", q.scenarioText);
    Read(j, "questionText", q.questionText);
    Read(j, "options", q.options);
    Read(j, "FeedbackText", q.FeedbackText);
    Read(j, "canRetryEvenWhenCorrect", q.canRetryEvenWhenCorrect);
    Read(j, "nextQuestionIndices", q.nextQuestionIndices);
    Read(j, "requiresRetry", q.requiresRetry);
    Read(j, "rewardIcon", q.rewardIcon);
    Read(j, "rewardAmount", q.rewardAmount);
    Read(j, "hasCharacterRewards", q.hasCharacterRewards);
    // An entry that is not an object still adds an empty reward; skipping it would shift the later
    // rewards to the wrong options. A value that is not a list is passed over here and shows up
    // only in the length check below.
    if (const auto it = j.find("characterRewards"); it != j.end() && it->is_array())
        for (const json& entry : *it) {
            QuestionSO::CharacterReward reward;
            if (entry.is_object()) Read(entry, "characterValues", reward.characterValues);
            q.characterRewards.push_back(reward);
        }
    Read(j, "HasGemReward", q.HasGemReward);
    Read(j, "GemAmount", q.GemAmount);
    Read(j, "levelConditions", q.levelConditions);
    Read(j, "IsComingSoon", q.IsComingSoon);

    // The lengths are compared once everything is read, so the order of the fields in the JSON
    // does not matter. An absent requiresRetry, nextQuestionIndices or FeedbackText has length 0
    // and is refused, as there is at least one option.
    const size_t n = q.options.size();
    if (n == 0) throw Refused(where + ": a question without options");
    CheckPerOption(q.requiresRetry.size(), n, "requiresRetry", where);
    CheckPerOption(q.nextQuestionIndices.size(), n, "nextQuestionIndices", where);
    CheckPerOption(q.FeedbackText.size(), n, "FeedbackText", where);
    if (!q.rewardAmount.empty()) CheckPerOption(q.rewardAmount.size(), n, "rewardAmount", where);
    // Without the flag, the rewards may have any length.
    if (q.hasCharacterRewards) CheckPerOption(q.characterRewards.size(), n, "characterRewards", where);
    return q;
}

// T has to be named by the caller, since it appears only in the result and cannot be deduced from
// F. `error` is written only on failure, so a text left from an earlier call survives a success:
// test the optional, not the string. Exceptions other than these two kinds pass through.
template <class T, class F>
std::optional<T> Guarded(std::string& error, F parse) {
    try {
        return parse();
    } catch (const Refused& refused) {
        error = refused.what();
    } catch (const json::exception& wrongType) {
        error = wrongType.what();
    }
    return std::nullopt;
}

// Prefixes a JSON type error, which names no record, with the record's name.
template <class T>
std::optional<T> Named(std::optional<T> loaded, std::string_view name, std::string& error) {
    // Refused texts already begin with the name, and the test keeps it from appearing twice.
    if (!loaded && !error.starts_with(std::string(name))) error = std::string(name) + ": " + error;
    return loaded;
}

std::optional<std::string> Text(std::string_view path, std::string& error) {
    auto text = engine::Resources::LoadText(path);
    if (!text) error = std::string(path) + ": no such resource";
    return text;
}
}  // namespace

std::optional<CharactersSO> QuizContent::ParseCast(std::string_view text, std::string_view name,
                                                   std::string& error) {
    const std::string where(name);
    auto cast = Guarded<CharactersSO>(error, [&] {
        const json j = ParseObject(text, where);
        CharactersSO c;
        const auto it = j.find("characters");
        if (it == j.end() || !it->is_array() || it->empty())
            throw Refused(where + ": a cast without characters");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& entry = (*it)[i];
            const std::string at = where + " characters[" + std::to_string(i) + "]";
            if (!entry.is_object()) throw Refused(at + ": not an object");
            CharactersSO::characterData d;
            Read(entry, "Title", d.Title);
            Read(entry, "Prefab", d.Prefab);
            // An absent Prefab is the empty string, which is no tag, so the field is mandatory.
            CheckTag(d.Prefab, at);
            // Titles identify cast members, and the main menu check below matches by them. An
            // absent Title is an empty one, so a second entry without a title is refused as a
            // duplicate.
            for (const auto& other : c.characters)
                if (other.Title == d.Title) throw Refused(at + ": the title \"" + d.Title + "\" is taken");
            c.characters.push_back(d);
        }
        return c;
    });
    return Named(std::move(cast), name, error);
}

std::optional<StorySO> QuizContent::ParseStory(std::string_view text, std::string_view name,
                                               const CharactersSO& cast, std::string& error) {
    const std::string where(name);
    auto story = Guarded<StorySO>(error, [&] {
        const json j = ParseObject(text, where);
        StorySO s;
        Read(j, "storyTitle", s.storyTitle);
        Read(j, "targetRewardAmount", s.targetRewardAmount);
        Read(j, "music", s.music);
        Read(j, "HasWaitRetry", s.HasWaitRetry);
        Read(j, "HasNoCorrectAnswer", s.HasNoCorrectAnswer);
        // The icons are optional: a missing list, or a value that is not a list, leaves the story
        // without them.
        if (const auto it = j.find("characters"); it != j.end() && it->is_array())
            for (const json& entry : *it) {
                StorySO::characterIcon icon;
                Read(entry, "Title", icon.Title);
                Read(entry, "Image", icon.Image);
                Read(entry, "characterAppearanceThreshold", icon.characterAppearanceThreshold);
                s.characters.push_back(icon);
            }
        const auto questions = j.find("questions");
        if (questions == j.end() || !questions->is_array() || questions->empty())
            throw Refused(where + ": a story without questions");
        for (size_t i = 0; i < questions->size(); ++i) {
            const json& entry = (*questions)[i];
            // The title only makes the message easier to trace. It is tested for being a string
            // because get would otherwise throw here, and the error would lose the question's
            // number.
            std::string at = where + " question " + std::to_string(i);
            if (entry.is_object() && entry.contains("Title") && entry["Title"].is_string())
                at += " (" + entry["Title"].get<std::string>() + ")";
            s.questions.push_back(ReadQuestion(entry, cast, at));
        }
        return s;
    });
    return Named(std::move(story), name, error);
}

std::optional<MainBackgroundSO> QuizContent::ParseMainBackground(
    std::string_view text, std::string_view name, const CharactersSO& cast, std::string& error,
    const std::vector<std::string>& sideCharacters, int anchors) {
    const std::string where(name);
    auto look = Guarded<MainBackgroundSO>(error, [&] {
        const json j = ParseObject(text, where);
        MainBackgroundSO m;
        Read(j, "Backgrounds", m.Backgrounds);
        if (m.Backgrounds.empty()) throw Refused(where + ": no backgrounds");
        m.Characters = ReadFigures(j, "Characters", cast, where);
        // Entry k is the hero's look for tier k: the first entries are hero figures.
        int looks = 0;
        // Counts the leading "Boy" entries but stops before the last one, which is reserved for
        // the effect. With 19 tiers the list therefore needs at least 20 entries. An empty list
        // gives 0 looks.
        while (looks + 1 < static_cast<int>(m.Characters.size()) &&
               cast.characters[m.Characters[looks].characterIndex].Prefab == "Boy")
            ++looks;
        if (looks < MainBackgroundSO::kTiers)
            throw Refused(where + ": " + std::to_string(looks) + " hero looks before the other figures, " +
                          std::to_string(MainBackgroundSO::kTiers) + " needed");
        // Has to follow the count check, which has already refused an empty list; back() on one
        // would be undefined.
        if (cast.characters[m.Characters.back().characterIndex].Prefab != "Effect")
            throw Refused(where + ": the last entry is no effect figure");
        // The menu puts the side characters' entries, in order, at anchors 1, 2, ...
        const auto sideOf = [&](const QuestionSO::CharactersData& entry) {
            // Cuts the first "-right", six characters, so "Anna-right" and "Anna" count as the
            // same side character.
            std::string title = cast.characters[entry.characterIndex].Title;
            if (const size_t at = title.find("-right"); at != std::string::npos) title.erase(at, 6);
            return title;
        };
        // Runs once per side character and recounts the places each time. With an empty
        // sideCharacters neither the entry check nor the anchor check takes place.
        for (const std::string& side : sideCharacters) {
            int place = 0;
            bool found = false;
            for (const QuestionSO::CharactersData& entry : m.Characters) {
                const std::string title = sideOf(entry);
                const bool isSide =
                    std::find(sideCharacters.begin(), sideCharacters.end(), title) != sideCharacters.end();
                // Heroes, the effect and other figures take no place, so only side characters move
                // the count on.
                if (!isSide) continue;
                ++place;
                if (title != side) continue;
                found = true;
                // Side characters use places 1 to anchors - 1. With 4 anchors and the entries
                // Anna, Tina, Anna-right, Tina-right, the last one gets place 4 and is refused as
                // "place 4 of 3". The scan goes on after a match, because a later entry of the
                // same character can be the one without an anchor.
                if (anchors > 0 && place >= anchors)
                    throw Refused(where + ": the side character \"" + side +
                                  "\" has no main menu anchor (place " + std::to_string(place) + " of " +
                                  std::to_string(anchors - 1) + ")");
            }
            if (!found) throw Refused(where + ": the side character \"" + side + "\" has no main menu entry");
        }
        return m;
    });
    return Named(std::move(look), name, error);
}

std::optional<LiveDemoContentSO> QuizContent::ParseLiveDemo(std::string_view text, std::string_view name,
                                                            const CharactersSO& cast, std::string& error) {
    const std::string where(name);
    auto demo = Guarded<LiveDemoContentSO>(error, [&] {
        const json j = ParseObject(text, where);
        LiveDemoContentSO d;
        // A demo without slides is accepted and comes back empty, unlike a story without
        // questions.
        if (const auto it = j.find("slides"); it != j.end() && it->is_array())
            for (size_t i = 0; i < it->size(); ++i) {
                const json& entry = (*it)[i];
                const std::string at = where + " slide " + std::to_string(i);
                // Without this test a slide of the wrong type would pass as a blank one, since the
                // readers find no fields in it.
                if (!entry.is_object()) throw Refused(at + ": not an object");
                LiveDemoContentSO::DemoSlide slide;
                slide.Characters = ReadFigures(entry, "Characters", cast, at);
                Read(entry, "image", slide.image);
                Read(entry, "text", slide.text);
                ReadVector(entry, "ScenarioTextPos", slide.ScenarioTextPos);
                Read(entry, "Flip", slide.Flip);
                d.slides.push_back(slide);
            }
        return d;
    });
    return Named(std::move(demo), name, error);
}

// Needs no cast, as these slides hold only an image and a text. A slide that is not an object
// becomes a blank slide, not a refusal.
std::optional<DemoContentSO> QuizContent::ParseDemo(std::string_view text, std::string_view name,
                                                    std::string& error) {
    const std::string where(name);
    auto demo = Guarded<DemoContentSO>(error, [&] {
        const json j = ParseObject(text, where);
        DemoContentSO d;
        if (const auto it = j.find("slides"); it != j.end() && it->is_array())
            for (const json& entry : *it) {
                DemoContentSO::DemoSlide slide;
                Read(entry, "image", slide.image);
                Read(entry, "text", slide.text);
                d.slides.push_back(slide);
            }
        return d;
    });
    return Named(std::move(demo), name, error);
}

// The path doubles as the record's name, so parse errors start with it just as a missing
// resource's error does. When the text is missing, Text has already filled `error` and parsing is
// skipped.
std::optional<CharactersSO> QuizContent::LoadCast(std::string_view path, std::string& error) {
    const auto text = Text(path, error);
    return text ? ParseCast(*text, path, error) : std::nullopt;
}

std::optional<StorySO> QuizContent::LoadStory(std::string_view path, const CharactersSO& cast,
                                              std::string& error) {
    const auto text = Text(path, error);
    return text ? ParseStory(*text, path, cast, error) : std::nullopt;
}

std::optional<MainBackgroundSO> QuizContent::LoadMainBackground(
    std::string_view path, const CharactersSO& cast, std::string& error,
    const std::vector<std::string>& sideCharacters, int anchors) {
    // Both menu checks depend on the caller: the defaults, no side characters and 0 anchors, leave
    // them out.
    const auto text = Text(path, error);
    return text ? ParseMainBackground(*text, path, cast, error, sideCharacters, anchors) : std::nullopt;
}

std::optional<LiveDemoContentSO> QuizContent::LoadLiveDemo(std::string_view path, const CharactersSO& cast,
                                                           std::string& error) {
    const auto text = Text(path, error);
    return text ? ParseLiveDemo(*text, path, cast, error) : std::nullopt;
}

std::optional<DemoContentSO> QuizContent::LoadDemo(std::string_view path, std::string& error) {
    const auto text = Text(path, error);
    return text ? ParseDemo(*text, path, error) : std::nullopt;
}
