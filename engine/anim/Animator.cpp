/*
 * Runs layered state machines: each layer has a current state and a time, counted in plays of that
 * state, which Step moves on while it takes transitions, fires clip events and calls the sampler.
 * Work is skipped by comparing counts: changes_ rises with states entered and things added,
 * parameterChanges_ with parameters set or declared, and a noted result (at rest, quiet, plain)
 * holds only while its counts still match. Callbacks run in the middle of a step and may enter
 * states or add more, so counts are compared again after them. StepAll drives the enabled
 * animators that are not at rest.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimMath.h"
#include "engine/anim/LiveList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/world/WorldSystems.h"

namespace engine {
namespace {
// Frame steps of 1/60 s sum to slightly less than exact fractions; an event at 0.5 of a 1 s
// state must fire on frame 30.
constexpr double kEpsilon = 1e-6;

// The ones with something to do each frame.
anim::LiveList<Animator>& Stepped() {
    // Built on first use, which the constructor makes, so the list outlives even an animator of
    // static lifetime.
    static anim::LiveList<Animator> stepped;
    return stepped;
}

// A condition cannot tell a trigger from a boolean, so If and IfNot give Bool. A first SetTrigger
// or ResetTrigger makes it a Trigger, and only then does a taken transition clear it.
AnimatorParameterType ImpliedType(AnimatorCondition::Mode mode) {
    switch (mode) {
        case AnimatorCondition::Mode::Greater:
        case AnimatorCondition::Mode::Less:
            return AnimatorParameterType::Float;
        case AnimatorCondition::Mode::Equals:
        case AnimatorCondition::Mode::NotEqual:
            return AnimatorParameterType::Int;
        default:
            return AnimatorParameterType::Bool;
    }
}

bool Holds(const AnimatorCondition& c, float value) {
    switch (c.mode) {
        case AnimatorCondition::Mode::If:
            return value != 0;
        case AnimatorCondition::Mode::IfNot:
            return value == 0;
        case AnimatorCondition::Mode::Greater:
            return value > c.threshold;
        case AnimatorCondition::Mode::Less:
            return value < c.threshold;
        case AnimatorCondition::Mode::Equals:
            // Integers are stored as floats, so both sides are rounded first: a threshold of 2.4
            // equals a value of 2.
            return std::lround(value) == std::lround(c.threshold);
        case AnimatorCondition::Mode::NotEqual:
            return std::lround(value) != std::lround(c.threshold);
    }
    return false;
}
}  // namespace

Animator::Animator() : serial_(Stepped().NewOrder()) {
    WorldSystems::EnsureInstalled();
}

Animator::~Animator() {
    if (stepped_) Stepped().Leave(serial_);
}

void Animator::LiveChanged() {
    SyncStepped();
}

// On the pass while alive and not at rest.
void Animator::SyncStepped() {
    // The two counts start out different, so a new animator is not taken to be at rest before it
    // has been stepped.
    const bool wanted = isActiveAndEnabled() && restingAt_ != changes_;
    if (wanted == stepped_) return;
    stepped_ = wanted;
    Stepped().Set(this, serial_, wanted);
}

void Animator::Changed() {
    ++changes_;
    SyncStepped();
}

void Animator::StepAll() {
    Stepped().ForEach([](Animator& a) {
        // Asked again here, as a callback of an animator stepped earlier in the pass may have
        // disabled this one.
        if (a.restingAt_ == a.changes_ || !a.isActiveAndEnabled()) return;
        const double seconds = a.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
        if (a.PlainHolds()) {
            a.StepPlain(seconds);
        } else {
            a.Step(seconds);
        }
    });
}

// ---- building ----

void Animator::AddState(std::string name, float lengthSeconds, bool loop, int layer, Sampler sample) {
    Layer& l = layers_[layer];
    l.states.push_back({std::move(name), std::max(0.f, lengthSeconds), loop, std::move(sample), {}});
    ++buildVersion_;
    // Growing the vector can move the states. Raising changes_ also retires the state pointer kept
    // in plain_, which must not be used after that.
    Changed();
    if (l.current < 0) Enter(l, 0, 0);
}

void Animator::SetDefaultState(std::string_view state, int layer) {
    Layer* l = FindLayer(layer);
    int index = l ? FindState(*l, state) : -1;
    if (index < 0) {
        Debug::LogWarning("Animator: no state '" + std::string(state) + "' to make the default");
        return;
    }
    // Used when the animator is enabled again after a disable; the state playing now goes on.
    l->defaultState = index;
}

void Animator::AddEvent(std::string_view state, float normalizedTime, std::function<void()> call, int layer) {
    Layer* l = FindLayer(layer);
    int index = l ? FindState(*l, state) : -1;
    if (index < 0) {
        Debug::LogWarning("Animator: no state '" + std::string(state) + "' for a clip event");
        return;
    }
    auto& events = l->states[index].events;
    // An event goes behind those of equal time, so ties fire in the order they were added.
    auto at = std::upper_bound(events.begin(), events.end(), normalizedTime,
                               [](float t, const ClipEvent& e) { return t < e.normalizedTime; });
    events.insert(at, {normalizedTime, std::move(call)});
    Changed();
}

void Animator::AddParameter(std::string name, AnimatorParameterType type) {
    // Declaring a known name again sets its value back to 0 and fixes the type given here.
    parameters_[std::move(name)] = {type, 0, false};
    ++buildVersion_;
    ++parameterChanges_;
}

void Animator::AddTransition(AnimatorTransition transition) {
    // A parameter already known keeps its type and value. A new one starts at 0, so a Less
    // condition with a positive threshold holds at once.
    for (auto& c : transition.conditions)
        if (!parameters_.count(c.parameter)) parameters_[c.parameter] = {ImpliedType(c.mode), 0, true};
    transitions_.push_back(std::move(transition));
    ++buildVersion_;
    Changed();
}

// ---- lookup ----

Animator::Layer* Animator::FindLayer(int layer) {
    auto it = layers_.find(layer);
    return it == layers_.end() ? nullptr : &it->second;
}

const Animator::Layer* Animator::FindLayer(int layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() ? nullptr : &it->second;
}

int Animator::FindState(const Layer& layer, std::string_view name) const {
    // The first match wins, so a later state of the same name cannot be reached by name.
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(std::string_view state, int layer) const {
    const Layer* l = FindLayer(layer);
    return l && FindState(*l, state) >= 0;
}

// ---- playing ----

void Animator::Enter(Layer& layer, int state, double normalizedTime) {
    layer.current = state;
    layer.time = normalizedTime;
    // While fresh, an event lying exactly at the entry time can still fire. The entries count lets
    // a running step notice that a callback entered a state, even the same one again.
    layer.fresh = true;
    ++layer.entries;
    Changed();
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Layer* l = FindLayer(layer);
    int index = l ? FindState(*l, state) : -1;
    if (index < 0) {
        Debug::LogWarning("Animator on '" + gameObject().name() + "': state '" + std::string(state) +
                          "' could not be found");
        return;
    }
    bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
    // Any other time, 0 included, enters the state anew even when it is current, so its events can
    // fire again.
    if (keep && l->current == index) return;
    Enter(*l, index, keep ? 0.0 : normalizedTime);
}

void Animator::CrossFade(std::string_view state, float, int layer, float normalizedTime) {
    Play(state, layer, normalizedTime);
}

void Animator::Step(double seconds) {
    if (restingAt_ == changes_) return;
    if (PlainHolds()) {
        StepPlain(seconds);
        return;
    }
    const uint64_t before = changes_;
    // Rest also requires that there are no transitions: setting a parameter raises only
    // parameterChanges_, which would not wake a resting animator.
    const bool resting = StepLayers(layers_.begin(), seconds) && transitions_.empty();
    if (changes_ != before) return;
    // A sampler or event that entered a state or added to this animator leaves it stepping.
    if (resting) {
        restingAt_ = changes_;
        SyncStepped();
    } else if (layers_.size() == 1) {
        NotePlain();
    }
}

bool Animator::StepLayers(std::map<int, Layer>::iterator it, double seconds) {
    bool resting = true;
    // A layer added by a sampler or event is stepped in the same pass when it comes later.
    for (; it != layers_.end(); ++it) {
        Layer& layer = it->second;
        if (layer.current >= 0) {
            if (!transitions_.empty() &&
                (layer.quietChanges != changes_ || layer.quietParameters != parameterChanges_))
                TryTransitions(layer);
            // A negative speed counts as 0, so it holds the state still. A state entered by a
            // transition just above gets the whole step, so it does not lose a frame.
            PlayOn(layer, seconds * std::max(0.f, speed));
            resting = resting && AtRest(layer);
        }
        if (layers_.size() == 1) break;
    }
    return resting;
}

// Expects a single layer, as StepPlain goes straight to the one noted here.
void Animator::NotePlain() {
    const auto it = layers_.begin();
    const Layer& layer = it->second;
    if (layer.current < 0) return;
    const State& s = layer.states[layer.current];
    // A length of 0 is kept out because StepPlain divides by it, and events because StepPlain
    // fires none.
    if (!(s.length > 0) || !s.events.empty()) return;
    // StepPlain does not look at transitions, so the layer must have been found quiet at these
    // very counts.
    if (!transitions_.empty() &&
        (layer.quietChanges != changes_ || layer.quietParameters != parameterChanges_))
        return;
    plain_ = {it, &s, changes_, parameterChanges_};
}

// What Step and PlayOn come to in the plain case.
void Animator::StepPlain(double seconds) {
    Layer& layer = plain_.layer->second;
    const State& s = *plain_.state;
    // Time is counted in plays of the state: 0.1 s at speed 2 in a 0.5 s state adds 0.4.
    const double advance = seconds * std::max(0.f, speed) / static_cast<double>(s.length);
    if (advance > 0) {
        layer.time = layer.time + advance;
        layer.fresh = false;
    }
    if (!s.sample) return;
    const double t = layer.time;
    // At 2.25 a loop samples 0.25 and any other state its end, 1. Within the epsilon below a
    // loop's end the result is just under 0, not near 1: 2.9999995 gives -0.0000005.
    const float at = static_cast<float>(s.loop ? t - anim::Floor(t + kEpsilon) : std::min(t, 1.0));
    Runtime::Dispatch(*this, "animation sampler", [&] { s.sample(at); });
    // The plain case starts with one layer, so a second can only have come from the sampler. It
    // still gets its step in this pass.
    if (layers_.size() != 1) StepLayers(std::next(plain_.layer), seconds);
}

// A state of no length that has played out goes no further, whatever the speed: PlayOn advances
// it by nothing and fires nothing. With nothing to sample, stepping it changes nothing.
bool Animator::AtRest(const Layer& layer) const {
    const State& s = layer.states[layer.current];
    return s.length == 0 && layer.time >= 1 && !s.sample && s.events.empty();
}

// Works in an order that matters: the first state of each name, then each transition's indexes and
// parameters, then the candidate lists, which compare those indexes.
void Animator::Resolve() {
    for (auto& [index, layer] : layers_) {
        layer.firstOfName.clear();
        for (const State& s : layer.states) layer.firstOfName.push_back(FindState(layer, s.name));
    }
    resolved_.clear();

    for (const AnimatorTransition& t : transitions_) {
        ResolvedTransition r;
        // Without the layer both ends stay -1, and a target of -1 is never entered.
        if (const Layer* layer = FindLayer(t.layer)) {
            r.from = FindState(*layer, t.from);
            r.to = FindState(*layer, t.to);
        }
        for (const AnimatorCondition& c : t.conditions) {
            auto it = parameters_.find(c.parameter);
            r.parameters.push_back(it == parameters_.end() ? nullptr : &it->second);
        }
        resolved_.push_back(std::move(r));
    }
    for (auto& [index, layer] : layers_) {
        layer.candidates.clear();
        layer.candidateBegin.clear();
        for (size_t state = 0; state < layer.states.size(); ++state) {
            layer.candidateBegin.push_back(static_cast<uint32_t>(layer.candidates.size()));
            // States that share a name share its transitions. A source that names no state
            // resolves to -1 and so matches none.
            const int from = layer.firstOfName[state];
            for (bool anyState : {true, false})
                for (size_t k = 0; k < transitions_.size(); ++k) {
                    const AnimatorTransition& t = transitions_[k];
                    if (t.layer != index || (anyState ? !t.from.empty() : resolved_[k].from != from))
                        continue;
                    layer.candidates.push_back({static_cast<int>(k), anyState});
                }
        }
        // The closing offset lets the last state's range be read like the others: 2 candidates,
        // then 1, give 0, 2, 3.
        layer.candidateBegin.push_back(static_cast<uint32_t>(layer.candidates.size()));
    }
    resolvedVersion_ = buildVersion_;
}

bool Animator::ConditionsHold(const ResolvedTransition& r, const AnimatorTransition& t) const {
    for (size_t i = 0; i < t.conditions.size(); ++i) {
        // The pointers run parallel to the conditions. One missing parameter blocks the
        // transition, while a transition without conditions always passes.
        const Parameter* p = r.parameters[i];
        if (!p || !Holds(t.conditions[i], p->value)) return false;
    }
    return true;
}

bool Animator::TryTransitions(Layer& layer) {
    if (transitions_.empty()) return false;
    // Parameters live in a map, so the pointers looked up stay good until the next lookup.
    if (resolvedVersion_ != buildVersion_) Resolve();
    const Candidate* c = layer.candidates.data() + layer.candidateBegin[layer.current];
    const Candidate* end = layer.candidates.data() + layer.candidateBegin[layer.current + 1];
    // Stays true while every candidate is held by its conditions or can never be taken: then no
    // transition can be taken until a parameter or the state changes.
    bool quiet = true;
    for (; c != end; ++c) {
        const AnimatorTransition& t = transitions_[c->transition];
        const ResolvedTransition& r = resolved_[c->transition];
        const int target = r.to;
        // Neither case spoils quiet, as neither can change while this state stays current and
        // nothing is added.
        if (target < 0 || (c->anyState && !t.canTransitionToSelf && target == layer.current)) continue;
        if (t.hasExitTime && layer.time + kEpsilon < t.exitTime) {
            // Time alone would open this transition if its conditions hold now, so the layer must
            // be looked at again. If they fail, a parameter has to change first.
            quiet = quiet && !ConditionsHold(r, t);
            continue;
        }
        if (!ConditionsHold(r, t)) continue;
        // Only the transition taken uses up its triggers. This does not raise parameterChanges_,
        // but the Enter below raises changes_, which outdates the quiet notes of all layers.
        for (Parameter* p : r.parameters)
            if (p && p->type == AnimatorParameterType::Trigger) p->value = 0;
        Enter(layer, target, 0);
        // At most one transition is taken per layer and step; a follow-up whose conditions already
        // hold waits for the next step.
        return true;
    }
    if (quiet) {
        layer.quietChanges = changes_;
        layer.quietParameters = parameterChanges_;
    }
    return false;
}

// Part of Step, written apart.
[[gnu::always_inline]] inline void Animator::PlayOn(Layer& layer, double seconds) {
    const int state = layer.current;
    const State* s = &layer.states[state];
    const double length = s->length;
    const double from = layer.time;
    // A state of no length plays out in a single step: from 0 it jumps to 1, and from there it
    // adds nothing.
    const double advance = length > 0 ? seconds / length : (seconds > 0 ? std::max(0.0, 1.0 - from) : 0);
    // A step of no time fires no events and leaves the state fresh, so an event at the entry time
    // waits for the first real advance. The sampler is still called.
    if (advance > 0) {
        layer.time = from + advance;
        if (!s->events.empty()) {
            const uint64_t entry = layer.entries;
            FireEvents(layer, from, layer.time);
            // The time and the fresh flag now belong to the new entry, and the old state must not
            // be sampled over it.
            if (layer.entries != entry) return;
            // An event may have added states.
            s = &layer.states[state];
        }
        layer.fresh = false;
    }
    if (!s->sample) return;
    const double t = layer.time;
    const float at = static_cast<float>(s->loop ? t - anim::Floor(t + kEpsilon) : std::min(t, 1.0));
    Runtime::Dispatch(*this, "animation sampler", [&] { s->sample(at); });
}

void Animator::FireEvents(Layer& layer, double from, double to) {
    int state = layer.current;
    if (layer.states[state].events.empty()) return;
    uint64_t entry = layer.entries;
    bool loop = layer.states[state].loop;
    // Gathered in full before anything is called, since callbacks can change the layer.
    std::vector<std::pair<double, size_t>> due;
    auto consider = [&](double at, size_t i) {
        // The span leaves out its start, where the step before has already fired, and takes in its
        // end. Only a fresh state takes in the start as well.
        bool after = at > from + kEpsilon || (layer.fresh && at + kEpsilon >= from);
        if (after && at <= to + kEpsilon) due.emplace_back(at, i);
    };
    const auto& events = layer.states[state].events;
    // Each loop touched is tried: from 0.9 to 2.1, an event at 0.5 is tried at 0.5, 1.5 and 2.5,
    // and only 1.5 fires.
    for (double k = loop ? anim::Floor(from) : 0; k <= (loop ? anim::Floor(to + kEpsilon) : 0); ++k)
        for (size_t i = 0; i < events.size(); ++i) consider(k + events[i].normalizedTime, i);
    // An event at 1 in one loop ties with an event at 0 in the next; the stable sort keeps the
    // earlier loop's first.
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [at, i] : due) {
        // Copied because the callback may add events and so move the vector its own function is
        // stored in.
        std::function<void()> call = layer.states[state].events[i].call;
        if (call) Runtime::Dispatch(*this, "animation event", call);
        // Once a callback has entered a state, the remaining events of the old one are dropped.
        if (layer.entries != entry) return;
    }
}

// ---- parameters ----

Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorParameterType setterType) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        Debug::LogWarning("Animator on '" + gameObject().name() + "': parameter '" + std::string(name) +
                          "' does not exist");
        return nullptr;
    }
    // Only the first setter settles an implicit type; later setters of another kind write the
    // value and leave the type alone.
    if (it->second.implicit) {
        it->second.type = setterType;
        it->second.implicit = false;
    }
    // Counted even if the setter then writes the same value; the cost is one more look at the
    // transitions.
    ++parameterChanges_;
    return &it->second;
}

// The lookup for getters: it logs nothing, counts no change and leaves an implicit type open, so
// an unknown name simply reads as 0 or false.
const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : &it->second;
}

void Animator::SetTrigger(std::string_view name) {
    // Stays set over any number of steps until a taken transition with a condition on it, or
    // ResetTrigger, clears it. If the parameter was declared as another type, no transition clears
    // it.
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Trigger)) p->value = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Trigger)) p->value = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Bool)) p->value = value ? 1.f : 0.f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Float)) p->value = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    // A float holds every whole number up to 16777216; beyond that, some values are rounded.
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Int)) p->value = static_cast<float>(value);
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->value != 0;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p ? p->value : 0;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}

// ---- state ----

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const Layer* l = FindLayer(layer);
    // An unknown layer gives an empty name and zeros, with no warning.
    if (!l || l->current < 0) return {};
    const State& s = l->states[l->current];
    // The time of a state that does not loop also keeps growing past 1; only what its sampler gets
    // is capped.
    return {s.name, static_cast<float>(l->time), s.length, s.loop};
}

std::string Animator::currentStateName(int layer) const {
    return GetCurrentAnimatorStateInfo(layer).name;
}

float Animator::normalizedTime(int layer) const {
    return GetCurrentAnimatorStateInfo(layer).normalizedTime;
}

void Animator::OnEnable() {
    // The first enable resets nothing, so a state chosen by Play before it is kept. Later ones
    // enter the default state afresh, and its events at 0 can fire again.
    if (wasDisabled_ && !keepStateOnDisable)
        for (auto& [index, layer] : layers_)
            if (!layer.states.empty()) Enter(layer, layer.defaultState, 0);
    wasDisabled_ = false;
}

void Animator::OnDisable() {
    wasDisabled_ = true;
}

}  // namespace engine
