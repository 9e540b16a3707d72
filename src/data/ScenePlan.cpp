/*
 * Makes live objects from a plan in two passes. The first creates each object with its components,
 * sets the fields without links and records the pointers by plan index in a BuiltScene. The second
 * sets the fields with links, when every possible target exists, so a link may point forwards or
 * backwards in the plan. toFieldValue serves both passes, with a null BuiltScene in the first.
 */
#include "data/ScenePlan.h"

#include "platform/World.h"

namespace mb {

FieldValue toFieldValue(const PlanValue& value, const BuiltScene* built) {
    struct Visitor {
        const BuiltScene* built;
        FieldValue operator()(const FieldValue& v) const { return v; }
        FieldValue operator()(const PlanLink& l) const {
            // A negative index means no link. The cast below would turn it into a huge number, so
            // object is used only when resolved is true.
            bool resolved = built && l.object >= 0;
            auto object = static_cast<std::size_t>(l.object);
            if (!l.toComponent) return FieldValue(Ref<GameObject>(resolved ? built->objects[object] : nullptr));
            return FieldValue(Ref<Component>(
                resolved && l.component >= 0 ? built->components[object][static_cast<std::size_t>(l.component)] : nullptr));
        }
        FieldValue operator()(const PlanBinding& b) const {
            Binding out;
            if (built && b.object >= 0) out.target = built->objects[static_cast<std::size_t>(b.object)];
            out.type = b.type;
            out.operation = b.operation;
            out.arg = b.arg;
            // An object argument takes the place of the plain one copied above.
            if (b.argObject >= 0)
                out.arg = Ref<GameObject>(built ? built->objects[static_cast<std::size_t>(b.argObject)] : nullptr);
            return FieldValue(std::move(out));
        }
        FieldValue operator()(const std::vector<PlanValue>& items) const {
            FieldValue::List list;
            list.reserve(items.size());
            // Lists are converted recursively, so links inside nested lists are resolved too.
            for (const PlanValue& item : items) list.push_back(toFieldValue(item, built));
            return FieldValue(std::move(list));
        }
    };
    return std::visit(Visitor{built}, value.value);
}

std::vector<GameObject*> buildPlan(World& world, const ScenePlan& plan,
                                   std::map<std::string, Ref<GameObject>>* ids) {
    // Lives until the function returns, so both passes run inside the one scope.
    World::BuildScope scope(world);
    BuiltScene built;
    built.objects.reserve(plan.objects.size());
    built.components.resize(plan.objects.size());
    std::vector<GameObject*> roots;

    for (std::size_t i = 0; i < plan.objects.size(); ++i) {
        const PlanObject& p = plan.objects[i];
        // A parent must come before its children in the plan: an object with parent 3 has to be at
        // index 4 or later.
        GameObject* parent = p.parent >= 0 ? built.objects[static_cast<std::size_t>(p.parent)] : nullptr;
        GameObject& o = world.createObject(p.name, parent);
        if (!parent) roots.push_back(&o);
        built.objects.push_back(&o);
        // If an id occurs twice, the later object replaces the earlier one in the map.
        if (ids && !p.id.empty()) (*ids)[p.id] = &o;
        o.setTag(p.tag);
        o.setStatic(p.isStatic);
        o.setActive(p.active);
        Transform& t = o.transform();
        t.setLocalPosition(p.position);
        t.setLocalEulerAngles(p.rotation);
        t.setLocalScale(p.scale);
        for (const PlanComponent& pc : p.components) {
            std::unique_ptr<Component> made = pc.type->create();
            // Type and enabled flag are set before the object takes ownership, so addComponent
            // receives a component that already has both.
            made->bindType(*pc.type);
            made->setEnabled(pc.enabled);
            Component& c = o.addComponent(std::move(made));
            built.components[i].push_back(&c);
            for (const PlanField& f : pc.fields)
                if (!f.hasLinks) f.info->set(c, toFieldValue(f.value, nullptr));
        }
    }

    for (std::size_t i = 0; i < plan.objects.size(); ++i) {
        const PlanObject& p = plan.objects[i];
        // Components were recorded in plan order, so k picks the one made from p.components[k].
        for (std::size_t k = 0; k < p.components.size(); ++k)
            for (const PlanField& f : p.components[k].fields)
                if (f.hasLinks) f.info->set(*built.components[i][k], toFieldValue(f.value, &built));
    }
    return roots;
}

}  // namespace mb
