#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;
};

// A move from one state to another once all conditions hold (and, with an exit time, once the
// state has played that far in normalized time). An empty `from` is "any state".
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = true;
    int layer = 0;
};

struct AnimatorStateInfo {
    std::string name;
    // Whole loops played plus the fraction of the current one.
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Stands in for an animation controller: the scene builder declares each state's length and loop
// flag, optional pose sampling and clip events, the parameters and the transitions. Advanced in
// the animation phase by the frame time times speed. Per frame and layer: transitions are checked
// first (a trigger set during Update switches state in the same frame), then the state plays on
// and its clip events in the time passed fire.
class Animator : public Component {
  public:
    using Sampler = std::function<void(float normalizedTimeInLoop)>;
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    float speed = 1;
    bool useUnscaledTime = false;
    // Otherwise re-enabling puts every layer back to its default state.
    bool keepStateOnDisable = false;

    // The first state added to a layer is its default state and its current one.
    void AddState(std::string name, float lengthSeconds, bool loop, int layer = 0, Sampler sample = {});
    void SetDefaultState(std::string_view state, int layer = 0);
    void AddEvent(std::string_view state, float normalizedTime, std::function<void()> call, int layer = 0);
    void AddParameter(std::string name, AnimatorParameterType type);
    // Declares the parameters its conditions name, as booleans unless already declared.
    void AddTransition(AnimatorTransition transition);

    // Switches to a state at once. With kKeepTime a state that is already playing goes on, any
    // other starts from 0. An unknown state is logged and ignored.
    void Play(std::string_view state, int layer = 0, float normalizedTime = kKeepTime);
    // No blending is shown: the same as Play.
    void CrossFade(std::string_view state, float transitionSeconds, int layer = 0,
                   float normalizedTime = kKeepTime);
    bool HasState(std::string_view state, int layer = 0) const;

    // Unknown parameters are logged and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    std::string currentStateName(int layer = 0) const;
    float normalizedTime(int layer = 0) const;

    void Step(double seconds);
    static void StepAll();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LiveChanged() override;

  private:
    struct ClipEvent {
        float normalizedTime;
        std::function<void()> call;
    };
    struct State {
        std::string name;
        float length;
        bool loop;
        Sampler sample;
        std::vector<ClipEvent> events;
    };
    // A transition that may leave a state: the any-state ones first, then those from its name,
    // each in the order added.
    struct Candidate {
        int transition;
        bool anyState;
    };
    struct Layer {
        std::vector<State> states;
        // Per state, the first state of the same name, as names are what transitions go by.
        std::vector<int> firstOfName;
        // Per state, its candidates: candidates[candidateBegin[s] .. candidateBegin[s + 1]).
        std::vector<Candidate> candidates;
        std::vector<uint32_t> candidateBegin;
        int defaultState = 0;
        int current = -1;
        double time = 0;
        bool fresh = true;
        uint64_t entries = 0;
        // The counts (changes_, parameterChanges_) at which no transition could leave the current
        // state, whatever the time: each one lacked a condition or could never be taken.
        uint64_t quietChanges = ~uint64_t{0};
        uint64_t quietParameters = ~uint64_t{0};
    };
    struct Parameter {
        AnimatorParameterType type;
        float value = 0;
        // Declared by a transition; the first setter used fixes its type.
        bool implicit = false;
    };

    Layer* FindLayer(int layer);
    const Layer* FindLayer(int layer) const;
    int FindState(const Layer& layer, std::string_view name) const;
    void Enter(Layer& layer, int state, double normalizedTime);
    // For a setter: counts a parameter change.
    Parameter* FindParameter(std::string_view name, AnimatorParameterType setterType);
    const Parameter* FindParameter(std::string_view name) const;
    // A transition with its names looked up in its layer and the parameters.
    struct ResolvedTransition {
        // The first state named as its source (-1: none of that name) and as its target.
        int from = -1;
        int to = -1;
        // Per condition; null when the parameter does not exist.
        std::vector<Parameter*> parameters;
    };
    void Resolve();
    bool ConditionsHold(const ResolvedTransition& r, const AnimatorTransition& t) const;
    bool TryTransitions(Layer& layer);
    void PlayOn(Layer& layer, double seconds);
    // Steps the layers from `it` on; true when each one stepped is at rest.
    bool StepLayers(std::map<int, Layer>::iterator it, double seconds);
    // The one layer plays a state of some length with no events, and no transition can be
    // taken: all a step does is move its time on and sample it.
    bool PlainHolds() const {
        return plain_.changes == changes_ && (plain_.parameters == parameterChanges_ || transitions_.empty());
    }
    void NotePlain();
    void StepPlain(double seconds);
    bool AtRest(const Layer& layer) const;
    void FireEvents(Layer& layer, double from, double to);
    // Counts a change (see changes_).
    void Changed();
    void SyncStepped();

    std::map<int, Layer> layers_;
    // Noted by a step that found the case plain, for the counts it found it at.
    struct Plain {
        std::map<int, Layer>::iterator layer;
        const State* state = nullptr;
        uint64_t changes = ~uint64_t{0};
        uint64_t parameters = ~uint64_t{0};
    } plain_;
    std::map<std::string, Parameter, std::less<>> parameters_;
    std::vector<AnimatorTransition> transitions_;
    // Looked up again after any state, parameter or transition is added.
    std::vector<ResolvedTransition> resolved_;
    uint64_t buildVersion_ = 1;
    uint64_t resolvedVersion_ = 0;
    // Counts every state entered and everything added; a Step that found each layer at rest
    // (a still state with nothing to sample and no transition to take) notes the count, and
    // Steps until it changes have nothing to do.
    uint64_t changes_ = 0;
    uint64_t restingAt_ = ~uint64_t{0};
    // Counts every parameter set and added.
    uint64_t parameterChanges_ = 0;
    bool wasDisabled_ = false;
    // Creation order, which is the order of the pass.
    uint64_t serial_;
    bool stepped_ = false;
};

}  // namespace engine
