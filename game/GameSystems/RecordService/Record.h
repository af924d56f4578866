#pragma once
// Base of the config records: tunable data authored as JSON assets under content/records, each found by its kind
// and, where several of a kind exist, by its id. A kind derives from Record, adds its fields in Serialize and is
// registered once with BIRDTOWN_REGISTER_RECORD. Records are loaded and owned by the MasterRecord that lists
// them; read-only after loading. Main thread only.

#include <memory>
#include <string>

namespace Engine
{
class Archive;
}

class Record
{
public:
    virtual ~Record() = default;

    // customId when it holds anything but white space (returned as written), else the asset's own name.
    std::string Id() const;
    const std::string& AssetName() const { return _assetName; }
    // The content path the record was loaded from ("records/Items/Pistol"), for records that name others.
    const std::string& SourcePath() const { return _sourcePath; }

    virtual void Serialize(Engine::Archive& archive);

private:
    friend class RecordLoader;
    std::string customId;
    std::string _assetName;
    std::string _sourcePath;
};
