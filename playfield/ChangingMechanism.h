#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class CarDrag;

// Swaps two vehicles of different levels between their slots: the dropped one takes the
// target's slot at once, the target flies over to the dropped one's slot.
class ChangingMechanism : public engine::Component {
  public:
    static constexpr const char* kNotSet = "CUSTOM ERROR! planes are not set to merge!";

    static inline ChangingMechanism* ins = nullptr;

    static inline engine::Ref<engine::GameObject> _firstCar;
    static inline engine::Ref<CarDrag> _firstCarDragComponent;
    static inline int _firstSlotIndex = 0;
    static inline int _firstCarIndex = 0;
    static inline engine::Ref<engine::GameObject> _secondCar;
    static inline engine::Ref<CarDrag> _secondCarDragComponent;
    static inline int _secondSlotIndex = 0;
    static inline int _secondCarIndex = 0;
    static inline engine::Vector3 secondPosition;

    // Both vehicles need a drag component and an origin slot.
    static void SetCars(engine::GameObject* firstCar, engine::GameObject* secondCar);
    static void RemoveUsedSlotsFromParking();
    static void AddUsedSlotsFromParking();

    // True when the swap happened. Throws kNotSet when the pair is incomplete, after putting the
    // dropped vehicle back on its slot.
    bool ChangeCarPosition();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static void PutFirstCarBack();
};
