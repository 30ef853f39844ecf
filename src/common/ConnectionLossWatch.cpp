/*
 * Records the session's connection-loss count at construction; lostSince is true once that count
 * has changed.
 */
#include "common/ConnectionLossWatch.h"

#include "framework/sql/Session.h"

using mv::Session;

ConnectionLossWatch::ConnectionLossWatch()
    : m_losses(Session::defaultSession().connectionLosses())
{
}

bool ConnectionLossWatch::lostSince() const
{
    return Session::defaultSession().connectionLosses() != m_losses;
}
