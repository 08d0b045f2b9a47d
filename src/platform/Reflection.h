#pragma once
// The component registry: for each component type its name, a factory, its fields (filled from
// content files, copied by instantiate) and its operations (called by name from buttons, animation
// events and delayed calls). Each type registers itself in one static function:
//
//     struct Spinner : platform::Component {
//         static constexpr const char* typeName = "Spinner";
//         static void reflect(platform::TypeBuilder<Spinner>& t) {
//             t.field("degreesPerSecond", &Spinner::degreesPerSecond).op("reverse", &Spinner::reverse);
//         }
//         float degreesPerSecond = 90; // yaw speed, degrees per second
//         void reverse() { degreesPerSecond = -degreesPerSecond; }
//     };
//     platform::Registry::instance().add<Spinner>();

#include "platform/Component.h"

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

using json = nlohmann::json;
struct TypeInfo;

// Turns reference values of content files ({"ref": "id"}, {"ref": "id", "component": "Type"},
// {"prefab": "Name"}) into handles. The loader uses one resolver that only checks (handles stay
// empty) while validating and one that returns real targets while building.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual bool resolveObject(const json& value, Ref<SceneObject>& out, std::string& error) const = 0;
    // wanted: the component type the field holds (nullptr: any). requiredOperation: when not empty,
    // the component found must have that operation.
    virtual bool resolveComponent(const json& value, const TypeInfo* wanted,
                                  std::string_view requiredOperation, Ref<Component>& out,
                                  std::string& error) const = 0;
};

// Maps an object of a copied tree to its copy (or returns it unchanged when it is outside the tree).
using Remapper = std::function<Object*(Object*)>;

// An operation bound to a component: what a button runs on release.
struct Call {
    Ref<Component> target;
    std::string operation;
    // Runs the operation; false when the target is gone or has no such operation.
    bool operator()() const;
};

// How a value type is read from JSON, written back and re-pointed after a copy.
template <class V, class Enable = void> struct FieldTraits;

namespace detail {
bool readFloats(const json& v, float* out, int n, std::string& err);
json writeObjectRef(const Object* o);
const TypeInfo* typeInfoOf(std::type_index t);

template <class E>
concept HasEnumParser = requires(std::string_view s, E& e) {
    { parseEnum(s, e) } -> std::convertible_to<bool>;
};
} // namespace detail

template <> struct FieldTraits<bool> {
    static constexpr const char* kind = "boolean";
    static bool read(const json& v, bool& out, const RefResolver&, std::string& err) {
        if (!v.is_boolean())
            return err = "expected a boolean", false;
        out = v.get<bool>();
        return true;
    }
    static json write(const bool& v) { return v; }
};

template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr const char* kind = "integer";
    static bool read(const json& v, I& out, const RefResolver&, std::string& err) {
        if (v.is_number_integer()) {
            out = static_cast<I>(v.get<long long>());
            return true;
        }
        if (v.is_number_float()) {
            const double d = v.get<double>();
            if (d == static_cast<double>(static_cast<long long>(d))) {
                out = static_cast<I>(d);
                return true;
            }
        }
        return err = "expected an integer", false;
    }
    static json write(const I& v) { return v; }
};

template <class F> struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr const char* kind = "number";
    static bool read(const json& v, F& out, const RefResolver&, std::string& err) {
        if (!v.is_number())
            return err = "expected a number", false;
        out = static_cast<F>(v.get<double>());
        return true;
    }
    static json write(const F& v) { return v; }
};

template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kind = "enumeration value";
    static bool read(const json& v, E& out, const RefResolver&, std::string& err) {
        if (v.is_number_integer()) {
            out = static_cast<E>(v.get<long long>());
            return true;
        }
        if constexpr (detail::HasEnumParser<E>) {
            if (v.is_string()) {
                if (parseEnum(v.get<std::string>(), out))
                    return true;
                return err = "unknown value '" + v.get<std::string>() + "'", false;
            }
        }
        return err = "expected an enumeration value", false;
    }
    static json write(const E& v) { return static_cast<long long>(v); }
};

template <> struct FieldTraits<std::string> {
    static constexpr const char* kind = "string";
    static bool read(const json& v, std::string& out, const RefResolver&, std::string& err) {
        if (!v.is_string())
            return err = "expected a string", false;
        out = v.get<std::string>();
        return true;
    }
    static json write(const std::string& v) { return v; }
};

template <int N> struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    static constexpr const char* kind = N == 2   ? "array of 2 numbers"
                                        : N == 3 ? "array of 3 numbers"
                                                 : "array of 4 numbers";
    using V = glm::vec<N, float, glm::defaultp>;
    static bool read(const json& v, V& out, const RefResolver&, std::string& err) {
        float f[4];
        if (!detail::readFloats(v, f, N, err))
            return false;
        for (int i = 0; i < N; ++i)
            out[i] = f[i];
        return true;
    }
    static json write(const V& v) {
        json a = json::array();
        for (int i = 0; i < N; ++i)
            a.push_back(v[i]);
        return a;
    }
};

template <> struct FieldTraits<Ref<SceneObject>> {
    static constexpr const char* kind = "object reference";
    static bool read(const json& v, Ref<SceneObject>& out, const RefResolver& r, std::string& err) {
        if (v.is_null())
            return out.reset(), true;
        return r.resolveObject(v, out, err);
    }
    static json write(const Ref<SceneObject>& v) { return detail::writeObjectRef(v.get()); }
    static void remap(Ref<SceneObject>& v, const Remapper& m) {
        if (v)
            v = Ref<SceneObject>(static_cast<SceneObject*>(m(v.get())));
    }
};

template <class T> struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* kind = "component reference";
    static bool read(const json& v, Ref<T>& out, const RefResolver& r, std::string& err) {
        if (v.is_null())
            return out.reset(), true;
        const TypeInfo* wanted = std::is_same_v<T, Component> ? nullptr : detail::typeInfoOf(typeid(T));
        Ref<Component> c;
        if (!r.resolveComponent(v, wanted, {}, c, err))
            return false;
        out = c.template as<T>();
        return true;
    }
    static json write(const Ref<T>& v) { return detail::writeObjectRef(v.get()); }
    static void remap(Ref<T>& v, const Remapper& m) {
        if (v)
            v = Ref<T>(dynamic_cast<T*>(m(v.get())));
    }
};

template <> struct FieldTraits<Call> {
    static constexpr const char* kind = "operation binding";
    static bool read(const json& v, Call& out, const RefResolver& r, std::string& err) {
        if (!v.is_object() || !v.contains("op") || !v["op"].is_string())
            return err = R"(expected {"ref": id, "op": operation})", false;
        out.operation = v["op"].get<std::string>();
        return r.resolveComponent(v, nullptr, out.operation, out.target, err);
    }
    static json write(const Call& v) {
        json j = detail::writeObjectRef(v.target.get());
        j["op"] = v.operation;
        return j;
    }
    static void remap(Call& v, const Remapper& m) {
        if (v.target)
            v.target = Ref<Component>(static_cast<Component*>(m(v.target.get())));
    }
};

template <class V> struct FieldTraits<std::vector<V>> {
    static constexpr const char* kind = "array";
    static bool read(const json& v, std::vector<V>& out, const RefResolver& r, std::string& err) {
        if (!v.is_array())
            return err = "expected an array", false;
        std::vector<V> items(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!FieldTraits<V>::read(v[i], items[i], r, err)) {
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        }
        out = std::move(items);
        return true;
    }
    static json write(const std::vector<V>& v) {
        json a = json::array();
        for (const V& x : v)
            a.push_back(FieldTraits<V>::write(x));
        return a;
    }
    static void remap(std::vector<V>& v, const Remapper& m) {
        if constexpr (requires(V & x) { FieldTraits<V>::remap(x, m); })
            for (V& x : v)
                FieldTraits<V>::remap(x, m);
    }
};

struct FieldInfo {
    std::string name;
    std::string kind; // for error messages: "number", "object reference", ...
    std::function<bool(Component&, const json&, const RefResolver&, std::string&)> read;
    // Reads into a temporary: what a loader validates with before anything is built.
    std::function<bool(const json&, const RefResolver&, std::string&)> check;
    std::function<json(const Component&)> write;
    std::function<void(const Component& from, Component& to)> copy;
    std::function<void(Component&, const Remapper&)> remap; // empty for values without references
    bool required =
        false; // a reference the scene must set: a scene that leaves it out (or null) fails to load
};

using Operation = std::function<void(Component&)>;

// Which per-step and per-frame callbacks a type overrides, so the engine calls only those.
enum CallbackMask : unsigned {
    kCallsFixedUpdate = 1u << 0,
    kCallsUpdate = 1u << 1,
    kCallsLateUpdate = 1u << 2,
    kCallsAll = kCallsFixedUpdate | kCallsUpdate | kCallsLateUpdate,
};

// T's update() is Component's own: T neither overrides it nor hides it without `using`.
template <class T>
concept KeepsComponentUpdate = requires {
    std::type_identity_t<void (Component::*)()>{&T::update};
};

template <class T> constexpr unsigned callbackMaskOf() {
    // &T::update names Component's own function unless T (or a base between) overrides it.
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        m |= kCallsFixedUpdate;
    if constexpr (!KeepsComponentUpdate<T>)
        m |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        m |= kCallsLateUpdate;
    return m;
}

struct TypeInfo {
    std::string name;
    unsigned callbacks = kCallsAll; // CallbackMask
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields; // inherited fields first
    std::map<std::string, Operation, std::less<>> operations;

    const FieldInfo* field(std::string_view fieldName) const;
    const Operation* operation(std::string_view opName) const;
    bool isA(const TypeInfo& other) const;
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V, class B>
    requires std::is_base_of_v<B, T> TypeBuilder& field(std::string name, V B::*member) {
        using Tr = FieldTraits<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Tr::kind;
        f.read = [member](Component& c, const json& v, const RefResolver& r, std::string& err) {
            V value{};
            if (!Tr::read(v, value, r, err))
                return false;
            static_cast<T&>(c).*member = std::move(value);
            return true;
        };
        f.check = [](const json& v, const RefResolver& r, std::string& err) {
            V value{};
            return Tr::read(v, value, r, err);
        };
        f.write = [member](const Component& c) { return Tr::write(static_cast<const T&>(c).*member); };
        f.copy = [member](const Component& from, Component& to) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        if constexpr (requires(V & x, const Remapper& m) { Tr::remap(x, m); })
            f.remap = [member](Component& c, const Remapper& m) { Tr::remap(static_cast<T&>(c).*member, m); };
        add(std::move(f));
        return *this;
    }

    // A field read and written through accessors, for values whose change must take effect
    // elsewhere (a body's mass, a collider's size). The getter may return a reference.
    template <class G, class V, class B, class S>
    requires std::is_base_of_v<B, T> && std::is_same_v<std::remove_cvref_t<G>, std::remove_cvref_t<V>>
        TypeBuilder& property(std::string name, G (B::*getter)() const, void (S::*setter)(V)) {
        using Tr = FieldTraits<std::remove_cvref_t<V>>;
        using Plain = std::remove_cvref_t<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Tr::kind;
        f.read = [setter](Component& c, const json& v, const RefResolver& r, std::string& err) {
            Plain value{};
            if (!Tr::read(v, value, r, err))
                return false;
            (static_cast<T&>(c).*setter)(std::move(value));
            return true;
        };
        f.check = [](const json& v, const RefResolver& r, std::string& err) {
            Plain value{};
            return Tr::read(v, value, r, err);
        };
        f.write = [getter](const Component& c) { return Tr::write((static_cast<const T&>(c).*getter)()); };
        f.copy = [getter, setter](const Component& from, Component& to) {
            (static_cast<T&>(to).*setter)((static_cast<const T&>(from).*getter)());
        };
        add(std::move(f));
        return *this;
    }

    // Marks the field declared last as a reference the scene file must set.
    TypeBuilder& required() {
        if (!info_.fields.empty())
            info_.fields.back().required = true;
        return *this;
    }

    // Marks every single-reference field declared so far as required (a director whose scene
    // must provide each object it names).
    TypeBuilder& requireReferences() {
        for (FieldInfo& f : info_.fields)
            if (f.kind == FieldTraits<Ref<SceneObject>>::kind || f.kind == FieldTraits<Ref<Component>>::kind)
                f.required = true;
        return *this;
    }

    template <class B>
    requires std::is_base_of_v<B, T> TypeBuilder& op(std::string name, void (B::*fn)()) {
        info_.operations[std::move(name)] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }

private:
    void add(FieldInfo f) {
        for (auto& existing : info_.fields)
            if (existing.name == f.name) {
                existing = std::move(f); // a derived type may re-declare a base field
                return;
            }
        info_.fields.push_back(std::move(f));
    }
    TypeInfo& info_;
};

template <class T>
concept Reflectable = std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
    requires(TypeBuilder<T>& b) {
    { T::typeName } -> std::convertible_to<std::string_view>;
    T::reflect(b);
};

class Registry {
public:
    static Registry& instance();

    // Registers T (once; a second call returns the first entry). Base: a registered type whose
    // fields and operations T inherits.
    template <class T, class Base = void> const TypeInfo& add() {
        static_assert(Reflectable<T>, "a component type needs `static constexpr const char* typeName` and "
                                      "`static void reflect(platform::TypeBuilder<T>&)`");
        if (const TypeInfo* existing = find(std::type_index(typeid(T))))
            return *existing;
        auto info = std::make_unique<TypeInfo>();
        info->name = T::typeName;
        info->type = typeid(T);
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>);
            const TypeInfo& base = add<Base>();
            info->base = &base;
            info->fields = base.fields;
            info->operations = base.operations;
        }
        info->create = [] { return std::make_unique<T>(); };
        info->callbacks = callbackMaskOf<T>();
        TypeBuilder<T> builder(*info);
        T::reflect(builder);
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class T> const TypeInfo* get() const { return find(std::type_index(typeid(T))); }
    // Type names in alphabetical order (for messages and docs).
    std::vector<std::string> typeNames() const;

private:
    const TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, const TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
};

} // namespace platform
