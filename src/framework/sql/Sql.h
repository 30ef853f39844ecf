#pragma once

// The whole statement layer in one include, for code that builds and runs statements.
#include "framework/sql/Session.h"
#include "framework/sql/SqlBool.h"
#include "framework/sql/SqlCursor.h"
#include "framework/sql/SqlDelete.h"
#include "framework/sql/SqlInsert.h"
#include "framework/sql/SqlPipeline.h"
#include "framework/sql/SqlSelect.h"
#include "framework/sql/SqlSet.h"
#include "framework/sql/SqlUpdate.h"
#include "framework/sql/SqlVal.h"
#include "framework/sql/TransactionReport.h"
