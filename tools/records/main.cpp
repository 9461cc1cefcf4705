// boltfall-records: record files <-> JSON.
//   boltfall-records decode FILE                      prints the file's records as JSON
//   boltfall-records encode tracking|config IN OUT    writes a record file from JSON
// Exit status: 0 done, 1 bad input (unreadable, damaged or not a record file of ours), 2 bad usage.

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/AtomicFile.h"
#include "engine/records/JsonRecord.h"
#include "engine/records/NrbfReader.h"
#include "engine/records/RecordCodec.h"
#include "engine/records/RecordError.h"
#include "src/core/records/GameConfig.h"
#include "src/core/records/TrackingEvent.h"

namespace {

// The tracking file's JSON form: a bare array, or an object whose "array" holds it.
struct TrackingJson {
    std::vector<Zandor::TrackingEvent> array;
    template <class V>
    void Reflect(V& v) {
        v("array", array);
    }
};

int Usage() {
    std::cerr << "usage: boltfall-records decode FILE\n"
                 "       boltfall-records encode tracking|config IN.json OUT\n";
    return 2;
}

// Null strings stay null so that decode followed by encode gives the same file.
const engine::JsonOptions kKeepNulls{.nullStringsAsEmpty = false};

bool LooksLikeList(const engine::NrbfGraph& graph) {
    const engine::NrbfObject& root = graph.Root();
    return root.kind == engine::NrbfObject::Kind::Array ||
           (root.kind == engine::NrbfObject::Kind::Class && root.classInfo->Find("_items") >= 0);
}

int Decode(const std::string& path) {
    const engine::NrbfLimits limits;
    const std::vector<std::uint8_t> bytes = engine::AtomicFile::Read(path, limits.maxFileSize);
    const engine::NrbfGraph graph = engine::NrbfReader(limits).Read(bytes);
    std::string text;
    if (LooksLikeList(graph)) {
        TrackingJson list{engine::DecodeRecordList<Zandor::TrackingEvent>(graph, limits)};
        text = engine::JsonRecord::ToJson(list, kKeepNulls)["array"].dump(2);
    } else {
        text = engine::JsonRecord::ToText(engine::DecodeRecord<Zandor::GameConfig>(graph, limits), kKeepNulls,
                                          2);
    }
    std::cout << text << "\n";
    return 0;
}

int Encode(std::string_view kind, const std::string& in, const std::string& out) {
    const std::vector<std::uint8_t> raw = engine::AtomicFile::Read(in, 16u << 20);
    engine::JsonRecord::Json json =
        engine::JsonRecord::Parse(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
    std::vector<std::uint8_t> bytes;
    if (kind == "tracking") {
        if (json.is_array()) json = engine::JsonRecord::Json{{"array", std::move(json)}};
        TrackingJson list;
        engine::JsonRecord::FromJson(json, list);
        bytes = engine::EncodeRecordList(list.array);
    } else {
        Zandor::GameConfig config;
        engine::JsonRecord::FromJson(json, config);
        bytes = engine::EncodeRecord(config);
    }
    engine::AtomicFile::Write(out, bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "decode") return Decode(args[1]);
        if (args.size() == 4 && args[0] == "encode" && (args[1] == "tracking" || args[1] == "config")) {
            return Encode(args[1], args[2], args[3]);
        }
    } catch (const std::exception& e) {
        std::cerr << "boltfall-records: " << e.what() << "\n";
        return 1;
    }
    return Usage();
}
