#include "Floor.h"

CFloor::~CFloor() {
  for (CRoom* pRoom : m_ArrayRoom) delete pRoom;
  m_ArrayRoom.RemoveAll();
}
