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
#include "engine/records/RecordFileJson.h"
#include "src/core/records/GameConfig.h"
#include "src/core/records/TrackingEvent.h"

namespace {

int Usage() {
    std::cerr << "usage: boltfall-records decode FILE\n"
                 "       boltfall-records encode tracking|config IN.json OUT\n";
    return 2;
}

bool LooksLikeList(const engine::NrbfGraph& graph) {
    const engine::NrbfObject& root = graph.Root();
    return root.kind == engine::NrbfObject::Kind::Array ||
           (root.kind == engine::NrbfObject::Kind::Class && root.classInfo->Find("_items") >= 0);
}

// Every null of the file stays null in the JSON and back, so that decode followed by encode gives
// the same file.
int Decode(const std::string& path) {
    const engine::NrbfLimits limits;
    const std::vector<std::uint8_t> bytes = engine::AtomicFile::Read(path, limits.maxFileSize);
    const engine::NrbfGraph graph = engine::NrbfReader(limits).Read(bytes);
    const engine::JsonRecord::Json json =
        LooksLikeList(graph) ? engine::DecodeRecordListToJson<Zandor::TrackingEvent>(graph, limits)
                             : engine::DecodeRecordToJson<Zandor::GameConfig>(graph, limits);
    std::cout << json.dump(2) << "\n";
    return 0;
}

int Encode(std::string_view kind, const std::string& in, const std::string& out) {
    const std::vector<std::uint8_t> raw = engine::AtomicFile::Read(in, 16u << 20);
    engine::JsonRecord::Json json =
        engine::JsonRecord::Parse(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
    std::vector<std::uint8_t> bytes;
    if (kind == "tracking") {
        // A bare array, or an object whose "array" holds it.
        if (json.is_object() && json.contains("array")) json = json["array"];
        bytes = engine::EncodeRecordListFromJson<Zandor::TrackingEvent>(json);
    } else {
        bytes = engine::EncodeRecordFromJson<Zandor::GameConfig>(json);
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
