/*
 * Instantiate works through a Builder in two passes: Build walks the JSON, creates objects and
 * components and queues a PendingComponent for the field data it meets, then FillFields runs the
 * queue in order. The queue holds raw pointers into the JSON documents and into the id maps, so
 * both have to stay in place until the second pass ends. Both passes run inside one
 * BehaviourRunner batch, which is closed on success and on failure alike. Write goes the other
 * way, numbering the objects before it writes the first one, and its output holds expanded objects
 * with no "template" keys.
 */
#include "engine/serialization/SceneSerializer.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/Scene.h"
#include "engine/serialization/AssetDatabase.h"

#include <unordered_map>

namespace Engine
{

namespace
{

// One block of field data waiting for the second pass. ObjectName and File are copies kept for
// error messages; the pointers own nothing.
struct PendingComponent
{
    Component* Target;
    const nlohmann::json* Data;
    std::string ObjectName;
    std::string File;
    // Id map of the document that Data came from. Id 1 in a template and id 1 in the file
    // including it are different entries, so a reference is looked up only among its own file's
    // ids.
    std::unordered_map<int64_t, GameObject*>* Ids;
};

// Walks the scene's roots until the id turns up, so the cost of one "instance" reference grows
// with the size of the scene. An object already marked for destruction counts as not found.
GameObject* SerializerFindLiveObject(const Scene& scene, int64_t instanceId)
{
    GameObject* found = nullptr;
    for (GameObject* root : scene.RootObjects())
    {
        root->VisitSubtree(true,
                           [&](const GameObject& object)
                           {
                               // The visitor hands out const references, while a resolved
                               // reference has to be a mutable GameObject, hence the cast.
                               if (object.GetInstanceID() == instanceId && !object.IsPendingDestroy())
                                   found = const_cast<GameObject*>(&object);
                               return found == nullptr;
                           });
        if (found != nullptr)
            break;
    }
    return found;
}

// State of a single Instantiate call. The depth counters are not wound back when Fail throws, so a
// Builder is finished after its first error.
struct Builder
{
    Scene& TargetScene;
    AssetDatabase& Assets;
    std::vector<PendingComponent> Pending;
    // Objects in creation order, parents before their children. The root of a template is listed
    // once, by the nested Build that really creates it.
    std::vector<GameObject*> Created;
    std::vector<std::unique_ptr<std::unordered_map<int64_t, GameObject*>>> IdMaps;
    int TemplateDepth = 0;
    int HierarchyDepth = 0; // levels of children above the object being built, templates included

    [[noreturn]] void Fail(const std::string& file, const std::string& object, const std::string& message)
    {
        std::string where = file;
        if (!object.empty())
            where += ": object '" + object + "'";
        throw SerializationError(where + ": " + message);
    }

    // Maps are allocated one by one because running Build calls and queued entries keep their
    // addresses. Growing the vector moves the unique_ptrs, not the maps; storing the maps by value
    // would leave those addresses dangling.
    std::unordered_map<int64_t, GameObject*>& NewIdMap()
    {
        IdMaps.push_back(std::make_unique<std::unordered_map<int64_t, GameObject*>>());
        return *IdMaps.back();
    }

    // Reads an optional key. Only a missing key gives the fallback: an explicit null is a present
    // value, fails `check` and is reported as the wrong type.
    template <typename T>
    T Optional(const nlohmann::json& data, const char* key, T fallback, const std::string& file,
               const std::string& object, bool (nlohmann::json::*check)() const noexcept)
    {
        auto it = data.find(key);
        if (it == data.end())
            return fallback;
        if (!((*it).*check)())
            Fail(file, object, std::string("'") + key + "' has the wrong type (" + it->type_name() + ")");
        // Integers go through JsonInteger::Read, which can refuse a value and say why, where a
        // plain get<T>() would convert it with no range check. bool is an integral type in C++ and
        // has to be kept out of this branch.
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
        {
            std::string error;
            std::optional<T> read = JsonInteger::Read<T>(*it, error);
            if (!read)
                Fail(file, object, std::string("'") + key + "': " + error);
            return *read;
        }
        else
            return it->get<T>();
    }

    // Builds one entry and, recursively, its children. For a template entry the nested call makes
    // the object, and the rest of this function then applies the outer entry to that same object.
    GameObject& Build(const nlohmann::json& data, const std::string& file, Transform* parent,
                      std::unordered_map<int64_t, GameObject*>& ids)
    {
        if (!data.is_object())
            Fail(file, "", "an object entry must be a JSON object");
        // Read before the other keys so that later errors can name the object.
        std::string name = Optional<std::string>(data, "name", "GameObject", file, "", &nlohmann::json::is_string);

        GameObject* go = nullptr;
        if (auto tmpl = data.find("template"); tmpl != data.end())
        {
            if (!tmpl->is_string())
                Fail(file, name, "'template' must be an asset path");
            // Sixteen templates may be open inside one another; the seventeenth fails. A template
            // that includes itself is stopped here instead of recursing until the stack runs out.
            if (++TemplateDepth > 16)
                Fail(file, name, "templates nest too deeply (a template includes itself?)");
            std::string path = tmpl->get<std::string>();
            const nlohmann::json& document = LoadDocument(path, file, name);
            const nlohmann::json& objects = document["objects"];
            // Exactly one root is needed because the including entry stands for a single object,
            // which gets its id, overrides and extra children.
            if (objects.size() != 1)
                Fail(path, "", "a template holds exactly one root object");
            // The template gets a fresh id map, so its ids cannot clash with those of the
            // including file. HierarchyDepth carries on, and the template's root adds no level, as
            // it takes the place of the entry.
            go = &Build(objects[0], path, parent, NewIdMap());
            --TemplateDepth;
            // `name` holds the default "GameObject" when the key is missing, so setting it
            // unconditionally would wipe out the template's own name.
            if (data.contains("name"))
                go->SetName(name);
        }
        else
        {
            go = &TargetScene.CreateGameObject(name, parent);
            Created.push_back(go);
        }

        // For a template entry the outer id leads to the template's root. Objects deeper in the
        // template are registered only in the template's map, so the outer file cannot reference
        // them by "ref".
        if (auto id = data.find("id"); id != data.end())
        {
            if (!id->is_number_integer())
                Fail(file, name, "'id' must be a whole number");
            if (!ids.emplace(id->get<int64_t>(), go).second)
                Fail(file, name, "id " + id->dump() + " is used twice");
        }
        // The fallbacks for active, layer and tag are the object's current values. A template with
        // layer 5 keeps it when the including entry has no "layer", and loses it when the entry
        // says "layer": 2.
        go->SetActive(Optional<bool>(data, "active", go->ActiveSelf(), file, name, &nlohmann::json::is_boolean));
        int layer = Optional<int>(data, "layer", go->GetLayer(), file, name, &nlohmann::json::is_number_integer);
        if (layer < 0 || layer > 31)
            Fail(file, name, "layer " + std::to_string(layer) + " is outside 0..31");
        go->SetLayer(layer);
        go->SetTag(Optional<std::string>(data, "tag", go->GetTag(), file, name, &nlohmann::json::is_string));

        // A template's transform was queued by the nested Build, so the including entry's
        // transform comes later in the queue and is read after it.
        if (auto t = data.find("transform"); t != data.end())
            Pending.push_back({&go->GetTransform(), &*t, go->GetName(), file, &ids});

        // On a template entry these components are added to the ones the template made; nothing
        // here looks up an existing component to change it.
        if (auto components = data.find("components"); components != data.end())
        {
            if (!components->is_array())
                Fail(file, name, "'components' must be a list");
            for (const nlohmann::json& entry : *components)
            {
                // The order of the tests matters: operator[] on a const json requires the key to
                // exist, so contains has to come first.
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                    Fail(file, name, "each component needs a \"type\" name");
                std::string typeName = entry["type"].get<std::string>();
                const ComponentType* type = ComponentRegistry::Find(typeName);
                if (type == nullptr)
                    Fail(file, name, "unknown component type '" + typeName + "'");
                if (type->Type == typeid(Transform))
                    Fail(file, name, "the transform is written under \"transform\", not as a component");
                Component* component = go->AddComponent(*type);
                if (component == nullptr)
                    Fail(file, name, "component type '" + typeName + "' cannot be created");
                if (auto enabled = entry.find("enabled"); enabled != entry.end())
                {
                    // SetEnabled belongs to Behaviour, so IsBehaviour must hold before the
                    // static_cast below is valid.
                    if (!enabled->is_boolean() || !type->IsBehaviour)
                        Fail(file, name, "'enabled' of " + typeName + " must be true or false on a behaviour");
                    static_cast<Behaviour*>(component)->SetEnabled(enabled->get<bool>());
                }
                Pending.push_back({component, &entry, go->GetName(), file, &ids});
            }
        }

        if (auto children = data.find("children"); children != data.end())
        {
            // The count goes up once per open "children" list, even an empty one. Lists at levels
            // 1 to 64 pass, and the 65th is refused before anything in it is built.
            if (!children->is_array())
                Fail(file, name, "'children' must be a list");
            // Building, activating and destroying walk the hierarchy recursively.
            if (++HierarchyDepth > SceneSerializer::MaxHierarchyDepth)
                Fail(file, name,
                     "children nest deeper than " + std::to_string(SceneSerializer::MaxHierarchyDepth) + " levels");
            // Children of a template entry are built after the template's own and use the
            // including file's ids, not the template's.
            for (const nlohmann::json& child : *children)
                Build(child, file, &go->GetTransform(), ids);
            --HierarchyDepth;
        }

        // Every key Build understands. A misspelt key such as "childs" becomes an error here
        // instead of being silently ignored, so a new key has to be added to this list as well.
        static const char* known[] = {"id",        "name",       "active",   "layer",   "tag",
                                      "transform", "components", "children", "template"};
        for (auto it = data.begin(); it != data.end(); ++it)
            if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
                std::end(known))
                Fail(file, name, "unknown key '" + it.key() + "'");
        return *go;
    }

    // Fail throws SerializationError, so a shape error raised inside the try is caught below too
    // and wrapped with the place that asked for the template. The text then reads: scene file,
    // object, "template:", template path, cause.
    const nlohmann::json& LoadDocument(const std::string& path, const std::string& fromFile, const std::string& object)
    {
        try
        {
            const nlohmann::json& document = Assets.LoadJson(path);
            if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
                Fail(path, "", "a scene or template document needs an \"objects\" list");
            return document;
        }
        catch (const SerializationError& e)
        {
            Fail(fromFile, object, std::string("template: ") + e.what());
        }
    }

    // Runs once, after all roots are built, when the id maps are complete. Entries are handled in
    // queue order, which template overrides depend on.
    void FillFields()
    {
        for (PendingComponent& pending : Pending)
        {
            SerializationContext context;
            context.File = pending.File;
            context.ObjectName = pending.ObjectName;
            context.ComponentName = pending.Target->GetComponentType().Name;
            context.Assets = &Assets;
            auto* ids = pending.Ids;
            Scene& scene = TargetScene;
            context.ResolveObject = [ids, &scene](const nlohmann::json& reference) -> GameObject*
            {
                // What Write gives for an object outside the written subtrees: a live object of the scene the
                // copy is made in, so a copy keeps pointing at what the original pointed at.
                if (auto instance = reference.find("instance");
                    instance != reference.end() && instance->is_number_integer())
                    return SerializerFindLiveObject(scene, instance->get<int64_t>());
                auto it = reference.find("ref");
                if (it == reference.end() || !it->is_number_integer())
                    return nullptr;
                // An id that is not in the file gives nullptr here, the same as a reference
                // without a usable "ref"; this function raises no error of its own for it.
                auto found = ids->find(it->get<int64_t>());
                return found == ids->end() ? nullptr : found->second;
            };
            // The archive is given a mutable json, so it works on a copy and the source document
            // stays unchanged.
            nlohmann::json copy = *pending.Data;
            JsonArchive archive(Archive::Mode::Read, copy, context);
            pending.Target->Serialize(archive);
            // Keys that Serialize did not ask for are treated as mistakes, and the first one is
            // named in the error. "type" and "enabled" are exempt because Build has already used
            // them.
            auto unclaimed = archive.UnclaimedKeys({"type", "enabled"});
            if (!unclaimed.empty())
                archive.Fail(unclaimed.front(), "unknown field");
        }
    }
};

} // namespace

std::vector<GameObject*> SceneSerializer::Instantiate(const nlohmann::json& document, const std::string& file,
                                                      Scene& scene, Transform* parent, AssetDatabase& assets)
{
    // Positional initialisation: the values follow the order of Builder's fields, so a field added
    // or moved there has to be matched here.
    Builder builder{scene, assets, {}, {}, {}, 0, 0};
    std::vector<GameObject*> roots;
    BehaviourRunner& runner = scene.GetWorld().Behaviours();
    runner.BeginBatch();
    try
    {
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
            throw SerializationError(file + ": a scene or template document needs an \"objects\" list");
        // All roots of the document share this map, so they can reference one another and an id
        // may occur only once among them.
        auto& ids = builder.NewIdMap();
        for (const nlohmann::json& entry : document["objects"])
            roots.push_back(&builder.Build(entry, file, parent, ids));
        builder.FillFields();
    }
    catch (...)
    {
        // Nothing of a bad file stays behind; no callbacks have run on these objects.
        std::vector<std::weak_ptr<void>> lives;
        // Tokens are collected before the first destruction. Destroying one object can end others
        // in the list, and after that their raw pointers may no longer be followed.
        for (GameObject* go : builder.Created)
            lives.push_back(go->LifeToken());
        // Only objects directly under `parent` are destroyed; the rest go with their ancestors.
        // With Created = [A, B] and B a child of A, B is skipped and A is destroyed. The expired
        // test has to stay first, as it guards the dereference after it.
        for (size_t i = builder.Created.size(); i-- > 0;)
            if (!lives[i].expired() && builder.Created[i]->GetTransform().GetParent() == parent)
                runner.DestroyGameObjectNow(*builder.Created[i]);
        // Closes the batch with nothing to activate, so BeginBatch stays paired when the exception
        // leaves.
        runner.EndBatch({});
        throw;
    }
    // The caller's batch (if any) activates; otherwise activation happens here.
    runner.EndBatch(roots);
    return roots;
}

nlohmann::json SceneSerializer::Write(const std::vector<GameObject*>& roots)
{
    // Filled completely before any object is written, because a field may refer to an object that
    // is written later. Numbering starts at 1.
    std::unordered_map<const GameObject*, int64_t> ids;
    int64_t next = 1;
    for (GameObject* root : roots)
        root->VisitSubtree(true,
                           [&](const GameObject& go)
                           {
                               ids[&go] = next++;
                               return true;
                           });

    SerializationContext context;
    context.WriteObject = [&ids](const GameObject& object)
    {
        // Uses find because operator[] would add an outside object to the map with id 0.
        auto it = ids.find(&object);
        if (it != ids.end())
            return nlohmann::json{{"ref", it->second}};
        return nlohmann::json{{"instance", object.GetInstanceID()}};
    };

    // A std::function, so that the lambda can call itself by name for the children.
    std::function<nlohmann::json(const GameObject&)> writeObject = [&](const GameObject& go)
    {
        nlohmann::json out;
        out["id"] = ids[&go];
        out["name"] = go.GetName();
        // Default values are left out. Build keeps a new object's own values for missing keys, so
        // this relies on new objects being active, on layer 0 and tagged "Untagged".
        if (!go.ActiveSelf())
            out["active"] = false;
        if (go.GetLayer() != 0)
            out["layer"] = go.GetLayer();
        if (go.GetTag() != "Untagged")
            out["tag"] = go.GetTag();
        // The context is shared by the whole recursion. Writing a child overwrites the name, which
        // is why children come after this object's transform and components.
        context.ObjectName = go.GetName();
        {
            nlohmann::json transform = nlohmann::json::object();
            context.ComponentName = "Transform";
            JsonArchive archive(Archive::Mode::Write, transform, context);
            go.GetTransform().Serialize(archive);
            out["transform"] = std::move(transform);
        }
        nlohmann::json components = nlohmann::json::array();
        for (const auto& component : go.Components())
        {
            // The transform is in the component list too, but has its own key, and Build refuses
            // it as a component.
            if (component.get() == &go.GetTransform())
                continue;
            nlohmann::json entry = nlohmann::json::object();
            entry["type"] = component->GetComponentType().Name;
            if (component->GetComponentType().IsBehaviour && !static_cast<Behaviour*>(component.get())->IsEnabled())
                entry["enabled"] = false;
            context.ComponentName = component->GetComponentType().Name;
            JsonArchive archive(Archive::Mode::Write, entry, context);
            component->Serialize(archive);
            components.push_back(std::move(entry));
        }
        if (!components.empty())
            out["components"] = std::move(components);
        Transform& t = go.GetTransform();
        if (t.ChildCount() > 0)
        {
            nlohmann::json children = nlohmann::json::array();
            for (int i = 0; i < t.ChildCount(); ++i)
                children.push_back(writeObject(t.GetChild(i)->GetGameObject()));
            out["children"] = std::move(children);
        }
        return out;
    };

    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* root : roots)
        objects.push_back(writeObject(*root));
    return nlohmann::json{{"objects", std::move(objects)}};
}

} // namespace Engine
