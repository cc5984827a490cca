-- The domain that shows the shop, and the module's entry point.

Screens = enum("Sample.Screens", {Shop = 100})

local ShopDomain = class("Sample.ShopDomain", IDomain, {DomainAttribute(Screens.Shop)})

function ShopDomain:BeginEnter(bytes)
  local context = ShopContext()
  Context.AddContext(context)
  context:Set(of(Catalogue), MessageSerializer.Deserialize(of(Catalogue), bytes))

  self.moon = SceneObject.Create("Moon")
  self.moon:AddComponent(of(Orbit))
  self.moon:GetComponent(of(Orbit)).DegreesPerSecond = 180

  local opening = UIManager.Ins:OpenAsync(of(ShopWindow), ShopModel(context:Get(of(Catalogue))))
  opening:OnCallback(function() self.IsLoad = true end)
end

function ShopDomain:BeginExit()
  self.IsLoad = false
  UIManager.Ins:Close(of(ShopWindow))
  SceneObject.Destroy(self.moon)
  Context.RemoveContext(of(ShopContext))
end

local Main = class("Sample.Main", {static("Start", HotfixInitAttribute())})

function Main.Start(catalogueBytes)
  DomainManager.Ins:BeginNavTo(Screens.Shop, catalogueBytes)
end
