-- A component that carries its object around the origin, and grows it when it starts.

Orbit = class("Sample.Orbit", Behaviour, {
  field("DegreesPerSecond", float),
})

function Orbit:OnCreate()
  self.DegreesPerSecond = 90
  self.Transform.LocalPosition = Vector3(2, 0, 0)
end

function Orbit:Start()
  self:StartRoutine(routine(self.GrowIn, self))
end

function Orbit:Update()
  local turn = Quaternion.Euler(0, 0, self.DegreesPerSecond * Clock.DeltaTime)
  self.Transform.LocalPosition = turn * self.Transform.LocalPosition
end

function Orbit:GrowIn()
  for step = 1, 4 do
    self.Transform.LocalScale = Vector3.One * step / 4
    coroutine.yield(WaitForSeconds(0.1))
  end
end
