#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/records/JsonRecord.h"

namespace Zandor {

// JSON arrays of records, which the record serialiser (objects only) cannot take bare.
class JsonHelper {
  public:
    // The record form of an array: one field, `array`.
    template <class T>
    struct Wrapper {
        std::vector<T> array;
        template <class V>
        void Reflect(V& v) {
            v("array", array);
        }
    };

    // The elements of a JSON array text ("[{...}, {...}]"; null gives none). Malformed text or a
    // value that is not an array throws engine::RecordError.
    template <class T>
    static std::vector<T> getJsonArray(std::string_view json) {
        // The text is parsed on its own and placed under the key in the tree, rather than pasted
        // into "{ \"array\": " + json + "}", so that a crafted text cannot close the wrapper early
        // and smuggle in other keys.
        engine::JsonRecord::Json wrapped = engine::JsonRecord::Json::object();
        wrapped["array"] = engine::JsonRecord::Parse(json);
        Wrapper<T> w;
        engine::JsonRecord::FromJson(wrapped, w);
        return std::move(w.array);
    }

    // "[" + the JSON text of each element, separated by "," + "]"; an empty array gives "[]".
    template <class T>
    static std::string getString(const std::vector<T>& array) {
        Wrapper<T> w{array};
        return engine::JsonRecord::ToJson(w)["array"].dump();
    }
};

}  // namespace Zandor
