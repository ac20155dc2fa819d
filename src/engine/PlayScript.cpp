/*
 * Reads a small line-based script of player actions and plays it against a running world. Parse
 * turns the text into a tree of steps, throwing Error with file and line on bad input; Run walks
 * that tree, feeding pointer and text input to the world and advancing it frame by frame. Steps
 * name objects, so the helpers at the top find active objects by name, work out a screen point for
 * each and check that nothing else would take the tap. A step that fails makes Run return false
 * with a message.
 */
#include "engine/PlayScript.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <sstream>

#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// The screen size that drag coordinates are written for; a run scales them to the real screen.
constexpr Vec2 kReference{1080, 1920};

// Includes \r so that scripts with Windows line endings read the same; a line of blanks gives an
// empty string.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool IsUnder(const GameObject* g, const GameObject* ancestor) {
    for (; g; g = g->Parent())
        if (g == ancestor) return true;
    return false;
}

// Depth first, parents before children. An inactive object ends the search of its branch, so
// nothing below it is reported.
void Collect(GameObject* g, const std::string& name, std::vector<GameObject*>& out) {
    if (!g->ActiveInHierarchy() || g->IsDestroyed()) return;
    if (g->Name() == name) out.push_back(g);
    for (size_t i = 0; i < g->ChildCount(); ++i) Collect(g->Child(i), name, out);
}

// Active objects called name (or parent/name), scene order.
std::vector<GameObject*> Candidates(World& world, const std::string& path) {
    // Splits at the last slash: Panel/Close looks for Close at any depth below each active Panel.
    // The text before that slash is compared as one whole name.
    const size_t slash = path.rfind('/');
    const std::string parent = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<GameObject*> roots;
    // The active scene comes first, so its objects are tried before persistent ones of the same
    // name.
    for (Scene* s : {&world.ActiveScene(), &world.PersistentScene()})
        for (size_t i = 0; i < s->RootCount(); ++i) roots.push_back(s->Root(i));
    std::vector<GameObject*> out;
    if (parent.empty()) {
        for (GameObject* r : roots) Collect(r, name, out);
        return out;
    }
    std::vector<GameObject*> parents;
    for (GameObject* r : roots) Collect(r, parent, parents);
    for (GameObject* p : parents)
        for (size_t i = 0; i < p->ChildCount(); ++i) Collect(p->Child(i), name, out);
    return out;
}

std::string Where(Vec2 p) { return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")"; }

// The tap point of one candidate, or why it cannot be tapped.
bool PointOf(World& world, GameObject& g, Vec2& point, std::string& why) {
    EventSystem& events = EventSystem::Of(world);
    const Vec2 screen = world.GetInput().ScreenSize();
    auto onScreen = [&](Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < screen.x && p.y < screen.y; };
    // Interface elements are checked through the event system's ray cast. An object without a
    // RectTransform and a parent Canvas goes on to the collider test below.
    if (auto* rect = g.GetComponent<RectTransform>(); rect && g.GetComponentInParent<Canvas>()) {
        Vec2 lo, hi;
        if (!events.ScreenBounds(*rect, lo, hi)) {
            why = g.Name() + " cannot be placed on the screen (no camera)";
            return false;
        }
        point = (lo + hi) * 0.5f;
        if (!onScreen(point)) {
            why = g.Name() + " is off the screen at " + Where(point);
            return false;
        }
        auto hits = events.RaycastAll(point);
        if (hits.empty()) {
            why = g.Name() + " has nothing to tap at " + Where(point);
            return false;
        }
        GameObject* top = hits.front().gameObject;
        // A label without a graphic of its own, or a decoration that takes no
        // taps, is tapped through the button under it.
        const auto* own = g.GetComponent<Graphic>();
        // A hit on a child counts as a hit on g, as with a button's label; a sibling on top
        // matches neither test.
        const bool ownsHit = IsUnder(top, &g) || (IsUnder(&g, top) && (!own || !own->raycastTarget));
        if (!ownsHit) {
            why = g.Name() + " is covered by " + top->Name() + " at " + Where(point);
            return false;
        }
        return true;
    }
    auto* collider = g.GetComponent<Collider2D>();
    if (!collider || !collider->IsActiveAndEnabled()) {
        why = g.Name() + " is neither an interface element nor a scene object with a collider";
        return false;
    }
    Camera* cam = Camera::Main(world);
    if (!cam) {
        why = g.Name() + " cannot be seen: no camera";
        return false;
    }
    const Vec3 centre = g.transform().TransformPoint({collider->offset.x, collider->offset.y, 0});
    point = cam->WorldToScreenPoint(centre.xy());
    if (!onScreen(point)) {
        why = g.Name() + " is off the screen at " + Where(point);
        return false;
    }
    // The screen's interface holds back a tap on the shop; the shop's own
    // canvases (labels floating over it) do not.
    for (const UIRaycastHit& hit : events.RaycastAll(point))
        if (hit.canvas && hit.canvas->IsOverlay()) {
            why = g.Name() + " is covered by " + hit.gameObject->Name() + " at " + Where(point);
            return false;
        }
    auto hits = Physics2D::RaycastAll(world, cam->ScreenToWorldPoint(point));
    // The nearest collider has to belong to g or to an object below it; one on a parent does not
    // count.
    if (hits.empty() || !IsUnder(hits.front().gameObject, &g)) {
        why = g.Name() + " is covered by " + (hits.empty() ? std::string("nothing?") : hits.front().gameObject->Name()) + " at " +
              Where(point);
        return false;
    }
    return true;
}

// Walks up from g, and the first active IInteractable met decides, even if it sits on a parent.
// Disabled ones are passed over, and with none at all the object counts as interactable.
bool Interactable(GameObject& g) {
    for (GameObject* o = &g; o; o = o->Parent())
        for (auto* i : o->GetComponents<IInteractable>())
            if (auto* c = dynamic_cast<Component*>(i); c && c->IsActiveAndEnabled()) return i->IsInteractable();
    return true;
}

float Number(std::istringstream& in, const std::string& where, const char* what) {
    std::string word;
    if (!(in >> word)) throw PlayScript::Error(where + ": missing " + what);
    try {
        size_t used = 0;
        const float v = std::stof(word, &used);
        // used must cover the whole word, which turns down 1.5x; isfinite turns down inf and nan,
        // which stof accepts. Exceptions from stof end in the same message below.
        if (used == word.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    throw PlayScript::Error(where + ": " + what + " must be a number, got '" + word + "'");
}

}  // namespace

namespace {

// The first of the named objects with a point on screen (and, when asked, one
// that takes taps); otherwise why the first of them failed.
bool FirstReachable(World& world, const std::string& name, bool mustTakeTaps, Vec2& point, std::string& why) {
    auto found = Candidates(world, name);
    if (found.empty()) {
        why = "no active object named " + name;
        return false;
    }
    std::string first;
    for (GameObject* g : found) {
        std::string reason;
        if (PointOf(world, *g, point, reason)) {
            if (!mustTakeTaps || Interactable(*g)) return true;
            reason = name + " is not interactable";
        }
        if (first.empty()) first = reason;
    }
    why = first;
    return false;
}

}  // namespace

bool PlayScript::TapPoint(World& world, const std::string& name, Vec2& point, std::string& why) {
    return FirstReachable(world, name, false, point, why);
}

// Unlike TapPoint, which the tap and hold steps use, this also refuses an object whose
// IInteractable says no.
bool PlayScript::Tappable(World& world, const std::string& name, Vec2& point, std::string& why) {
    return FirstReachable(world, name, true, point, why);
}

PlayScript PlayScript::Parse(const std::string& text, const std::string& fileName) {
    PlayScript script;
    script.file_ = fileName;
    // Blocks being read, innermost last; a finished one goes into its parent.
    std::vector<Step> open;
    auto into = [&]() -> std::vector<Step>& { return open.empty() ? script.steps_ : open.back().body; };
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        // A # starts a comment anywhere in a line, so it cannot be part of a name. Without one,
        // find gives npos and the whole line stays.
        std::string line = raw.substr(0, raw.find('#'));
        line = Trim(line);
        if (line.empty()) continue;
        const std::string where = fileName + ":" + std::to_string(number);
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        Step step;
        step.line = number;
        step.text = line;
        auto word = [&](const char* what) {
            std::string w;
            if (!(in >> w)) throw Error(where + ": missing " + what);
            return w;
        };
        // "if Shop" asks whether Shop can be tapped; "if shown Shop" asks only whether it is
        // active.
        auto condition = [&] {
            step.name = word("object name");
            if (step.name == "shown") {
                step.shown = true;
                step.name = word("object name after 'shown'");
            }
        };
        bool block = false;
        if (verb == "wait") {
            std::string first;
            in >> first;
            std::istringstream rest(first);
            float seconds = 0;
            // A number has to fill the whole word: "wait 1.5" is a pause, while "wait 2nd_door 5"
            // waits up to 5 seconds for an object, since the first word is not a number to its
            // end.
            if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0])) && (rest >> seconds) && rest.eof()) {
                step.kind = Kind::Wait;
                step.seconds = seconds;
            } else if (!first.empty()) {
                step.kind = Kind::WaitFor;
                step.name = first;
                step.seconds = Number(in, where, "seconds");
            } else {
                throw Error(where + ": missing seconds");
            }
        } else if (verb == "tap") {
            step.kind = Kind::Tap;
            step.name = word("object name");
        } else if (verb == "hold") {
            step.kind = Kind::Hold;
            step.name = word("object name");
            step.seconds = Number(in, where, "seconds");
        } else if (verb == "until") {
            step.kind = Kind::Until;
            step.name = word("object name");
            step.seconds = Number(in, where, "seconds");
        } else if (verb == "drag") {
            step.kind = Kind::Drag;
            step.from.x = Number(in, where, "x1");
            step.from.y = Number(in, where, "y1");
            step.to.x = Number(in, where, "x2");
            step.to.y = Number(in, where, "y2");
            step.seconds = Number(in, where, "seconds");
        } else if (verb == "screenshot") {
            step.kind = Kind::Screenshot;
            step.name = word("file name");
        } else if (verb == "type") {
            step.kind = Kind::Type;
            step.name = word("text");
        } else if (verb == "repeat") {
            block = true;
            std::string first = word("count or 'until'");
            if (first == "until") {
                step.kind = Kind::RepeatUntil;
                condition();
                step.seconds = Number(in, where, "seconds");
            } else {
                std::istringstream count(first);
                const float n = Number(count, where, "count");
                // Rejects 0, 2.5 and 100001. A float holds every whole number in the accepted
                // range exactly, so the cast below loses nothing.
                if (n < 1 || n != std::floor(n) || n > 100000) throw Error(where + ": repeat needs a whole count from 1");
                step.kind = Kind::Repeat;
                step.times = static_cast<int>(n);
            }
        } else if (verb == "if") {
            block = true;
            step.kind = Kind::If;
            condition();
        } else if (verb == "while") {
            block = true;
            step.kind = Kind::While;
            condition();
            step.seconds = Number(in, where, "seconds");
        } else if (verb == "end") {
            if (open.empty()) throw Error(where + ": 'end' without 'repeat', 'if' or 'while'");
            std::string extra;
            if (in >> extra) throw Error(where + ": unexpected '" + extra + "'");
            // The block leaves the stack before into() is asked, so it lands in its parent, or in
            // the script when it was outermost. Done the other way round, it would be added to its
            // own body.
            Step done = std::move(open.back());
            open.pop_back();
            into().push_back(std::move(done));
            continue;
        } else {
            throw Error(where + ": unknown step '" + verb + "'");
        }
        if (step.seconds < 0) throw Error(where + ": seconds must not be negative");
        std::string extra;
        // Names are single words, so "tap Big Button" stops here with an unexpected 'Button'.
        if (in >> extra) throw Error(where + ": unexpected '" + extra + "'");
        // Run and Uses recurse into each nested block, so this limit also bounds their recursion.
        if (block && open.size() >= kMaxNesting)
            throw Error(where + ": blocks nest deeper than " + std::to_string(kMaxNesting) + " levels");
        if (block)
            open.push_back(std::move(step));
        else
            into().push_back(std::move(step));
    }
    if (!open.empty()) {
        const Step& o = open.back();
        const std::string opener = o.text.substr(0, o.text.find(' '));
        throw Error(fileName + ":" + std::to_string(o.line) + ": '" + opener + "' without 'end'");
    }
    return script;
}

namespace {

bool AnyOf(const std::vector<PlayScript::Step>& steps, PlayScript::Kind kind) {
    return std::any_of(steps.begin(), steps.end(), [&](const PlayScript::Step& s) { return s.kind == kind || AnyOf(s.body, kind); });
}

}  // namespace

bool PlayScript::Uses(Kind kind) const { return AnyOf(steps_, kind); }

PlayScript PlayScript::Load(const std::string& path) {
    std::string why;
    auto text = ReadRegularFile(path, kMaxBytes, why);
    if (!text) throw Error(path + ": cannot read the script: it " + why);
    return Parse(*text, path);
}

namespace {

// One run of a script: the frames it has let go by, for the loops' limits.
struct Runner {
    World& world;
    const PlayScript::Hooks& hooks;
    const std::function<bool()>& quit;
    const std::string& file;
    std::string& error;
    int64_t frames = 0;

    using Step = PlayScript::Step;
    using Kind = PlayScript::Kind;

    float Dt() const { return hooks.frameSeconds; }
    // At least one frame, however short the time: at 1/60 s a frame, 0.5 s gives 30 and 0.001 s
    // gives 1. frameSeconds must be above zero, since it is the divisor.
    int64_t FramesFor(float seconds) const { return std::max<int64_t>(1, std::llround(seconds / Dt())); }
    // An empty quit function means the run is never asked to stop.
    bool Stopped() const { return quit && quit(); }
    void Frame() {
        world.Frame(Dt());
        ++frames;
    }
    // Always false, so a caller can record the message and leave with one return.
    bool Fail(const Step& s, const std::string& why) {
        error = file + ":" + std::to_string(s.line) + ": " + s.text + ": " + why;
        return false;
    }
    static std::string Seconds(float s) {
        std::ostringstream out;
        out << s << " s";
        return out.str();
    }

    // A block's condition now; why it does not hold, when it does not.
    bool Holds(const Step& s, std::string& why) {
        if (s.shown) {
            if (!Candidates(world, s.name).empty()) return true;
            why = "no active object named " + s.name;
            return false;
        }
        Vec2 at;
        return PlayScript::Tappable(world, s.name, at, why);
    }

    bool All(const std::vector<Step>& steps) {
        for (const Step& s : steps)
            if (!One(s)) return false;
        return true;
    }

    // The passes of a loop, until its condition says stop or its time is up.
    bool Loop(const Step& s) {
        // Counted in frames of the whole run, so frames spent in the body use up the limit as
        // well: 2 s at 60 frames a second, entered at frame 300, ends at 420. It is checked
        // between passes, so a body in progress is not cut short.
        const int64_t limit = frames + FramesFor(s.seconds);
        for (;;) {
            std::string why;
            const bool holds = Holds(s, why);
            // The condition comes before the time check, so a loop whose goal is met on the last
            // frame succeeds, and the body may run zero times.
            if (s.kind == Kind::While ? !holds : holds) return true;
            if (Stopped()) return Fail(s, "the game stopped");
            if (frames >= limit)
                return Fail(s, "gave up after " + Seconds(s.seconds) + ": " +
                                   (s.kind == Kind::While ? s.name + (s.shown ? " is still shown" : " can still be tapped") : why));
            const int64_t before = frames;
            if (!All(s.body)) return false;
            // A body that lets no frame pass, such as an if that does not hold, would otherwise
            // leave the frame count unchanged, and the limit would never be reached.
            if (frames == before) Frame();
        }
    }

    bool One(const Step& s) {
        if (Stopped()) return Fail(s, "the game stopped");
        Input& in = world.GetInput();
        Vec2 at;
        std::string why;
        switch (s.kind) {
            case Kind::Wait:
                // Zero seconds lets no frame pass, unlike FramesFor, which gives at least one. If
                // the game stops meanwhile the wait just ends, and a following step reports it.
                for (int64_t i = 0, n = s.seconds > 0 ? FramesFor(s.seconds) : 0; i < n && !Stopped(); ++i) Frame();
                break;
            case Kind::WaitFor: {
                const int64_t n = FramesFor(s.seconds);
                // Looks before each frame and once more after the last, so an object that is
                // already there costs no frame and one appearing in frame n still counts.
                for (int64_t i = 0; Candidates(world, s.name).empty(); ++i) {
                    if (i >= n || Stopped()) return Fail(s, "gave up after " + Seconds(s.seconds) + ": no active object named " + s.name);
                    Frame();
                }
                break;
            }
            case Kind::Until: {
                const int64_t n = FramesFor(s.seconds);
                int64_t i = 0;
                while (!PlayScript::Tappable(world, s.name, at, why)) {
                    if (i++ >= n || Stopped()) return Fail(s, "gave up after " + Seconds(s.seconds) + ": " + why);
                    Frame();
                }
                break;
            }
            case Kind::Tap:
            case Kind::Hold: {
                if (!PlayScript::TapPoint(world, s.name, at, why)) return Fail(s, why);
                // The point is fixed before the press, so the release lands where the press did
                // even if the object moves. Press and release are each followed by a frame, so the
                // game sees them in separate frames.
                in.PressPointer(at);
                for (int64_t i = 0, n = s.kind == Kind::Tap ? 1 : FramesFor(s.seconds); i < n; ++i) Frame();
                in.ReleasePointer(at);
                Frame();
                break;
            }
            case Kind::Drag: {
                const Vec2 screen = in.ScreenSize();
                // Each axis scales on its own: x 540 on a 720 wide screen becomes 360.
                auto toScreen = [&](Vec2 r) { return Vec2{r.x * screen.x / kReference.x, r.y * screen.y / kReference.y}; };
                const Vec2 a = toScreen(s.from), b = toScreen(s.to);
                const int64_t n = FramesFor(s.seconds);
                in.PressPointer(a);
                Frame();
                // Starts at 1 because the press already covered the start; with n = 4 the pointer
                // moves to 25, 50, 75 and 100 percent of the way.
                for (int64_t i = 1; i <= n; ++i) {
                    in.MovePointer(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
                    Frame();
                }
                in.ReleasePointer(b);
                Frame();
                break;
            }
            case Kind::Screenshot:
                if (!hooks.screenshot) return Fail(s, "this run draws nothing; take pictures with 'screenshot --script'");
                if (!hooks.screenshot(s.name, why)) return Fail(s, why);
                break;
            case Kind::Type:
                in.AddText(s.name);
                Frame();
                break;
            case Kind::Repeat:
                for (int i = 0; i < s.times; ++i)
                    if (!All(s.body)) return false;
                break;
            case Kind::If:
                // A condition that does not hold skips the body and is no failure; only a failing
                // body ends the run here.
                if (Holds(s, why) && !All(s.body)) return false;
                break;
            case Kind::While:
            case Kind::RepeatUntil:
                if (!Loop(s)) return false;
                break;
        }
        // Reached only by steps that succeeded. A block gets here after its body, so its inner
        // steps are reported first.
        if (hooks.afterStep) hooks.afterStep(s);
        return true;
    }
};

}  // namespace

// The runner borrows its arguments by reference and lives only for this call. error is written
// only on failure.
bool PlayScript::Run(World& world, const Hooks& hooks, std::string& error, const std::function<bool()>& quit) const {
    Runner runner{world, hooks, quit, file_, error};
    return runner.All(steps_);
}

}  // namespace Engine
