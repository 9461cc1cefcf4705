#pragma once

// Record files <-> JSON with every null kept, for tools that show a file and write it back.
//
// Going through the C++ record loses nulls that its field types cannot hold: a null std::string
// reads as "", a null nested record as its defaults, a null vector as empty. Here the file's values
// go straight to JSON (null where the file holds null) and JSON straight back to the file, laid out
// by the record's Reflect declaration exactly as EncodeRecord and EncodeRecordList lay it out. So
// decoding a file we wrote and encoding the JSON again gives the same bytes. Keys the JSON lacks
// take the record's defaults; keys it has beyond the record's are ignored (as JsonRecord does).

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/records/JsonRecord.h"
#include "engine/records/RecordCodec.h"

namespace engine {
namespace nrbf_json_detail {

using Json = nlohmann::ordered_json;
using namespace nrbf_detail;

// Fields that a file may hold as null.
template <class F>
concept NullableField = StringField<F> || NrbfRecord<F> || VectorField<F> || IsOptionalVector<F>::value;

template <class F>
constexpr bool IsRecordVector() {
    if constexpr (VectorField<F>)
        return NrbfRecord<typename IsVector<F>::Element>;
    else
        return false;
}

const JsonOptions kKeepNulls{.nullStringsAsEmpty = false};

// ---- file to JSON --------------------------------------------------------------------------------

template <NrbfRecord T>
Json RecordToJson(DecodeContext& ctx, const NrbfObject& object);

template <NrbfRecord E>
Json RecordsToJson(DecodeContext& ctx, const NrbfValue& value, const Where& where) {
    Json out = Json::array();
    const Sequence seq = FindSequence(ctx, value, where);
    if (seq.size == 0) return out;
    ctx.Spend(static_cast<std::size_t>(seq.size) * sizeof(E));
    const NrbfObject& a = *seq.array;
    std::size_t next = 0;
    for (std::uint32_t i = 0; i < seq.size; ++i) {
        NrbfValue item;
        if (next < a.items.size() && a.items[next].index == i) item = a.items[next++].value;
        if (!item.IsReference()) DecodeContext::Fail(where, "null entry in a list of records");
        out.push_back(RecordToJson<E>(ctx, ctx.Graph().Get(item.ref)));
    }
    return out;
}

template <class F>
Json FieldToJson(DecodeContext& ctx, const NrbfValue& value, const Where& where) {
    if constexpr (NullableField<F>)
        if (value.IsNull()) return nullptr;
    if constexpr (NrbfRecord<F>) {
        if (!value.IsReference()) DecodeContext::Fail(where, "expected a record");
        return RecordToJson<F>(ctx, ctx.Graph().Get(value.ref));
    } else if constexpr (IsRecordVector<F>()) {
        return RecordsToJson<typename IsVector<F>::Element>(ctx, value, where);
    } else {
        F f{};
        ReadField(ctx, value, f, where);
        return json_detail::ToJsonValue(f, kKeepNulls);
    }
}

struct ToJsonVisitor {
    DecodeContext& ctx;
    const NrbfObject& object;
    Json& out;
    template <class F>
    void operator()(const char* name, F&) {
        const int index = object.classInfo->Find(name);
        const Where where{object.classInfo->name, name};
        if (index < 0) DecodeContext::Fail(where, "no such member");
        out[name] = FieldToJson<F>(ctx, object.members[static_cast<std::size_t>(index)], where);
    }
};

template <NrbfRecord T>
Json RecordToJson(DecodeContext& ctx, const NrbfObject& object) {
    if (object.kind != NrbfObject::Kind::Class)
        DecodeContext::Fail({T::kRecordType, {}}, "expected a class record");
    ctx.Spend(sizeof(T));
    Json out = Json::object();
    T probe{};
    ToJsonVisitor v{ctx, object, out};
    probe.Reflect(v);
    return out;
}

// ---- JSON to file --------------------------------------------------------------------------------

// Writer jobs run after the record that schedules them, so what they read must outlive the call
// that scheduled them: the JSON document itself, and values converted from it held here.
class Holder {
  public:
    template <class T>
    T* Keep(T value) {
        auto p = std::make_shared<T>(std::move(value));
        held_.push_back(p);
        return p.get();
    }

  private:
    std::vector<std::shared_ptr<void>> held_;
};

struct Source {
    const Json* json;
    Holder* holder;
    std::string path;
};

template <NrbfRecord T>
void WriteRecordFromJson(NrbfWriter& w, std::int32_t id, const void* source);

template <NrbfRecord E>
void WriteRecordArrayFromJson(NrbfWriter& w, std::int32_t id, const void* source) {
    const Source& s = *static_cast<const Source*>(source);
    const std::uint32_t n = CheckedLength(s.json->size());
    w.BeginClassArray(id, E::kRecordType, E::kRecordLibrary, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::string path = s.path + "[" + std::to_string(i) + "]";
        const Json& item = (*s.json)[i];
        if (!item.is_object()) json_detail::Fail(path, "expected an object");
        w.Reference(w.Schedule(&WriteRecordFromJson<E>, s.holder->Keep(Source{&item, s.holder, path})));
    }
}

struct FromJsonVisitor {
    NrbfWriter& w;
    const Source& s;
    template <class F>
    void operator()(const char* name, F& defaultValue) {
        const std::string path = s.path.empty() ? std::string(name) : s.path + "." + name;
        const auto it = s.json->find(name);
        if (it != s.json->end() && it->is_null() && NullableField<F>) {
            w.Null();
            return;
        }
        if constexpr (NrbfRecord<F>) {
            if (it != s.json->end()) {
                if (!it->is_object()) json_detail::Fail(path, "expected an object");
                w.Reference(
                    w.Schedule(&WriteRecordFromJson<F>, s.holder->Keep(Source{&*it, s.holder, path})));
                return;
            }
        } else if constexpr (IsRecordVector<F>()) {
            if (it != s.json->end()) {
                if (!it->is_array()) json_detail::Fail(path, "expected an array");
                using E = typename IsVector<F>::Element;
                w.Reference(
                    w.Schedule(&WriteRecordArrayFromJson<E>, s.holder->Keep(Source{&*it, s.holder, path})));
                return;
            }
        }
        F* value = s.holder->Keep(defaultValue);
        if (it != s.json->end()) json_detail::FromJsonValue(*it, *value, path);
        WriteField(w, *value);
    }
};

template <NrbfRecord T>
void WriteRecordFromJson(NrbfWriter& w, std::int32_t id, const void* source) {
    const Source& s = *static_cast<const Source*>(source);
    w.BeginClass(id, LayoutOf<T>());
    T defaults{};
    FromJsonVisitor v{w, s};
    defaults.Reflect(v);
}

template <NrbfRecord T>
void WriteListItemsFromJson(NrbfWriter& w, std::int32_t id, const void* source) {
    const Source& s = *static_cast<const Source*>(source);
    const std::uint32_t n = CheckedLength(s.json->size());
    const std::uint32_t capacity = NrbfWriter::ListCapacity(n);
    w.BeginClassArray(id, T::kRecordType, T::kRecordLibrary, capacity);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::string path = "[" + std::to_string(i) + "]";
        const Json& item = (*s.json)[i];
        if (!item.is_object()) json_detail::Fail(path, "expected an object");
        w.Reference(w.Schedule(&WriteRecordFromJson<T>, s.holder->Keep(Source{&item, s.holder, path})));
    }
    w.Nulls(capacity - n);
}

template <NrbfRecord T>
void WriteListFromJson(NrbfWriter& w, std::int32_t id, const void* source) {
    const Source& s = *static_cast<const Source*>(source);
    const std::uint32_t n = CheckedLength(s.json->size());
    w.BeginClass(id, ListLayoutOf<T>());
    w.Reference(w.Schedule(&WriteListItemsFromJson<T>, source));
    w.Primitive(NrbfPrimitive::Int32, n);  // _size
    w.Primitive(NrbfPrimitive::Int32, n);  // _version, as in WriteListJob
}

inline std::vector<std::uint8_t> WriteFromJson(NrbfWriter::Job root, const Json& json) {
    Holder holder;
    const Source source{&json, &holder, ""};
    NrbfWriter w;
    return w.Write(root, &source);
}

}  // namespace nrbf_json_detail

// One record of the file, as a JSON object with the file's nulls.
template <NrbfRecord T>
nlohmann::ordered_json DecodeRecordToJson(const NrbfGraph& graph, const NrbfLimits& limits = {}) {
    nrbf_detail::DecodeContext ctx(graph, limits.BudgetFor(graph.EndOffset()));
    return nrbf_json_detail::RecordToJson<T>(ctx, graph.Root());
}

// A list of records (a generic list or an array), as a JSON array.
template <NrbfRecord T>
nlohmann::ordered_json DecodeRecordListToJson(const NrbfGraph& graph, const NrbfLimits& limits = {}) {
    nrbf_detail::DecodeContext ctx(graph, limits.BudgetFor(graph.EndOffset()));
    return nrbf_json_detail::RecordsToJson<T>(ctx, NrbfValue::Reference(graph.RootId()),
                                              {T::kRecordType, {}});
}

// The file EncodeRecord writes, from a JSON object (null where the file is to hold null).
template <NrbfRecord T>
std::vector<std::uint8_t> EncodeRecordFromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) json_detail::Fail("", "expected a JSON object");
    return nrbf_json_detail::WriteFromJson(&nrbf_json_detail::WriteRecordFromJson<T>, json);
}

// The file EncodeRecordList writes, from a JSON array of objects.
template <NrbfRecord T>
std::vector<std::uint8_t> EncodeRecordListFromJson(const nlohmann::ordered_json& json) {
    if (!json.is_array()) json_detail::Fail("", "expected a JSON array");
    return nrbf_json_detail::WriteFromJson(&nrbf_json_detail::WriteListFromJson<T>, json);
}

}  // namespace engine
