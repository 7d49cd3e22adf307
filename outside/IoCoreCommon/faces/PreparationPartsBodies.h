// The bodies both cores' CDevicePreparationParts share: the parameter table (kParameters slots of
// m_parameters) and the steps that do nothing in the base. Included by each core's
// DevicePreparation.cpp inside its namespace; Initialize and IsThisDeviceCategory differ per core.

CDevicePreparationParts::CDevicePreparationParts(LONG category) : m_category(category) {}
CDevicePreparationParts::~CDevicePreparationParts() = default;
CDevicePreparationParts::CDevicePreparationParts(const CDevicePreparationParts&) = default;
CDevicePreparationParts& CDevicePreparationParts::operator=(const CDevicePreparationParts&) = default;

LONG CDevicePreparationParts::SetParameter(LONG id, void* value)
{
    if (id < 0 || id >= kParameters) return plat::opos::OPOS_E_ILLEGAL;
    m_parameters[id] = value;
    return plat::opos::OPOS_SUCCESS;
}
void* CDevicePreparationParts::GetParameter(LONG id) const
{
    return (id >= 0 && id < kParameters) ? m_parameters[id] : nullptr;
}
LONG CDevicePreparationParts::Release(LONG* extended)
{
    if (extended) *extended = 0;
    return plat::opos::OPOS_SUCCESS;
}
LONG CDevicePreparationParts::Recover(LONG* extended)
{
    if (extended) *extended = 0;
    return plat::opos::OPOS_SUCCESS;
}
LONG CDevicePreparationParts::GetRecoveringDummyDataSize() { return 0; }
