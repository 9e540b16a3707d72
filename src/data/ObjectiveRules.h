#pragma once
// What the mission zones (level1, level2, levelplane, CarDetection2, truckDetection, CarDetection,
// CarDetection1), truckselected and cammove leave to the scene data, as check rules: the links a
// zone stops without, the wait bar's image, the zone's box collider, the truck's parts, one
// vehicle per player variant, the collection zone's marker child.

namespace mb {

class CheckRules;
void addObjectiveRules(CheckRules& rules);

}  // namespace mb
